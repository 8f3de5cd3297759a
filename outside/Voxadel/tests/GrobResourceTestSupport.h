#pragma once
// Grob files with the resource manager running, as the window layer starts it: object properties
// load materials (702) and textures (701) and font objects find the font system (800538), all
// through the render system's resource systems, which need no render device for this. Files come
// from the test's folder, then the shipped data (its "Dat/Shaders/GUISolid.fx").
#include <cstdint>
#include <string>
#include <vector>

#include "GrobFileTestSupport.h"
#include "Kelm/ResourceManager.h"
#include "Render/IMaterialResource.h"
#include "Voxadel/IGrobRepresentation.h"

// The material property of a quad's normal look, and two of its parameters.
constexpr const char* kNormalShader = "ControlForms.soRepresentationNormal.soShader0";
constexpr const char* kNormalColour = "ControlForms.soRepresentationNormal.soShader0.uiColor";
constexpr const char* kNormalBitmap = "ControlForms.soRepresentationNormal.soShader0.bitmap";

// The object connected under `property`, as the interface T; null when there is none or it lacks T.
template <class T>
T* ConnectedAs(Varnoth::Voxadel::IGrob* grob, const char* property) {
  Varnoth::ICommon* object = grob->GetConnectedObject(property);
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

inline Varnoth::Render::IMaterialResource* MaterialOf(Varnoth::Voxadel::IGrob* grob,
                                                      const char* property = kNormalShader) {
  return ConnectedAs<Varnoth::Render::IMaterialResource>(grob, property);
}

class GrobResourceTest : public GrobFileTest {
protected:
  void SetUp() override {
    GrobFileTest::SetUp();
    kernel.GetConfigSystem()->AddPropertyPointer("Kelm.iFrameCount", &frame, Varnoth::Core::CProperty::eNone);
    MountFolders();
  }
  // The grob manager first: the objects its grobs hold go back to the systems that made them.
  void TearDown() override {
    if (subsystem != nullptr) subsystem->Shutdown();
    subsystem = nullptr;
    manager = nullptr;
    if (resources != nullptr) resources->Shutdown();
    resources = nullptr;
    GrobFileTest::TearDown();
  }

  void StartResources() {
    resources = new Varnoth::Kelm::CResourceManager;
    resources->Release();
    resources->Init();
  }

  // A representation file by name through the representation system (632996); empty when it loads
  // nothing.
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrobRepresentation> LoadRepresentation(const std::string& name) {
    Varnoth::AutoPtr<Varnoth::Kelm::IResource> resource;
    resources->LoadResource(resource, name.c_str(), 632996);
    return resource;
  }

  // An uncompressed 32-bit TGA of the given B, G, R, A texels, top row first.
  void WriteTexture(const std::string& path, int width, int height, const std::vector<std::uint8_t>& bgra) const {
    std::string bytes(18, '\0');
    bytes[2] = 2;  // true colour
    bytes[12] = static_cast<char>(width);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;  // top-left origin, 8 bits of alpha
    bytes.append(bgra.begin(), bgra.end());
    Write(path, bytes);
  }

  Varnoth::Long frame = 0;
  Varnoth::AutoPtr<Varnoth::Kelm::CResourceManager> resources;
};
