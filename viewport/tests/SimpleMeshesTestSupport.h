#pragma once
// The simple meshes against the scene-object library's recording render system (buffers with their
// layout, flags and bytes, locks past the end refused, draws checked against the buffers they read)
// and a resource manager whose material system notes what was loaded, both published where the
// running ones are in a started kernel; and against the real render system drawing off screen.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/OffScreenRenderSystem.h"
#include "ConfigSystem.h"
#include "Kelm/IResourceManager.h"
#include "Kelm/IResourceSystem.h"
#include "Kelm/ResourceManager.h"
#include "Kernel.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "RecordingRenderSystem.h"
#include "Render/IMaterialResource.h"
#include "RenderSystem.h"
#include "VirtualFileSystem.h"
#include "support/RecordingLogger.h"

namespace SimpleMeshesTesting {

using namespace Varnoth;

// A material that answers only what the meshes ask of it: being a material.
class CNamedMaterial : public CObject<CBaseObject, Kelm::IResource, Render::IMaterialResource> {
public:
  explicit CNamedMaterial(std::string name) : name(std::move(name)) {}
  const char* GetName() override { return "NamedMaterial"; }

  ULong GetResourceType() override { return 702; }
  bool IsLoaded() override { return true; }
  void Load() override {}
  void Unload() override {}
  ULong GetSize() override { return 0; }
  void SetPriority(ULong) override {}
  ULong GetPriority() override { return 0; }
  void Lock() override {}
  ULong GetLockCount() override { return 0; }
  void Unlock() override {}
  ULong GetLastAccessFrame() override { return 0; }
  AutoPtr<ICommon> Acquire() override { return nullptr; }
  Kelm::IResource* GetSharedResource() override { return this; }

  Render::IMaterialParameters* GetParameters() override { return nullptr; }
  AutoPtr<Render::IMaterialResource> Clone() override { return recording::Made<CNamedMaterial>(name).Get(); }
  const char* GetLookKey() override { return name.c_str(); }

  std::string name;
};

// Loads every material by name; the manager is its own material system.
class CRecordingResourceManager : public CObject<CBaseObject, Kelm::IResourceManager, Kelm::IResourceSystem> {
public:
  static constexpr ULong kMaterialSystem = 702;
  const char* GetName() override { return "RecordingResourceManager"; }

  void CompactDataBase() override {}
  void ClearDataBase() override {}
  void LoadResource(AutoPtr<Kelm::IResource>& out, const char* name, ULong system) override {
    out = system == kMaterialSystem ? LoadResource(name) : nullptr;
  }
  Kelm::IResourceSystem* GetResourceSystem(ULong system) override {
    return system == kMaterialSystem ? this : nullptr;
  }

  ULong GetResourceSystemType() override { return kMaterialSystem; }
  ULong GetMaxMemory() override { return 0; }
  bool GetMultithreaded() override { return false; }
  AutoPtr<Kelm::IResource> LoadResource(const char* name) override {
    loads.emplace_back(name);
    return recording::Made<CNamedMaterial>(name).Get();
  }
  void Init() override {}
  void Shutdown() override {}

  std::vector<std::string> loads;  // material names, in order
};

// The viewport library's own RegisterObjects, as the kernel calls it when it loads the library.
inline void RegisterViewportClasses(Core::CKernel& kernel) {
  Dl_info library{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&Mirevo::CSuperSimpleMesh::PrimitiveCount), &library), 0);
  ASSERT_TRUE(std::string(library.dli_fname).ends_with("/Viewport.so")) << library.dli_fname;
  void* loaded = dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(loaded, nullptr) << dlerror();
  auto registerObjects = reinterpret_cast<void (*)(Core::CKernel&)>(dlsym(loaded, "RegisterObjects"));
  ASSERT_NE(registerObjects, nullptr);
  registerObjects(kernel);
  dlclose(loaded);
}

// The description of the engine error a call raises, or "<no error>".
template <class Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const Core::CException& e) {
    return e.GetDescription();
  }
  return "<no error>";
}

// A started kernel with the recording render system and resource manager published, a render size
// of 800 by 600, and the viewport library's classes registered.
class SimpleMeshesTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    kernel.SetLogger(&logger);
    Core::CConfigSystem& config = *kernel.GetConfigSystem();
    config.AddPropertyObject("RenderSystem.renderSystem", static_cast<Render::IRenderSystem*>(render.Get()));
    config.AddPropertyObject("Kelm.resourceManager", static_cast<Kelm::IResourceManager*>(resources.Get()));
    config.AddPropertyInt32("RenderSystem.iWidth", 800);
    config.AddPropertyInt32("RenderSystem.iHeight", 600);
    RegisterViewportClasses(kernel);
  }
  void TearDown() override {
    kernel.SetLogger(nullptr);
    kernel.Shutdown();
  }

  // Draws the client and its sub-objects as the render system does.
  void Draw(Render::IRenderSystemClient* client) { recording::DrawClient(client, *rasterizer); }
  // The vertex buffer of the client drawn last.
  recording::CBuffer* DrawnVertices() const {
    return rasterizer->streams != nullptr && !rasterizer->streams->streams.empty() ? rasterizer->streams->streams[0].Get()
                                                                                     : nullptr;
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  RecordingLogger logger;
  AutoPtr<recording::CRenderSystem> render = recording::Made<recording::CRenderSystem>();
  AutoPtr<recording::CRasterizer> rasterizer = recording::Made<recording::CRasterizer>();
  AutoPtr<CRecordingResourceManager> resources = recording::Made<CRecordingResourceManager>();
};

// The real render system drawing a frame of 64 by 48 pixels off screen, with the resource manager
// loading the shipped effects from a folder of the test's own, as the window layer starts them.
class SimpleMeshesDrawingTest : public ::testing::Test {
protected:
  static constexpr Long kWidth = 64;
  static constexpr Long kHeight = 48;

  void SetUp() override {
    setenv("VARNOTH_RENDER", "egl", 1);
    char pattern[] = "/tmp/SimpleMeshesDrawing.XXXXXX";
    folder = mkdtemp(pattern);
    kernel.Init();
    Core::CConfigSystem& config = *kernel.GetConfigSystem();
    config.AddPropertyPointer("Kelm.iFrameCount", &frame, Core::CProperty::eNone);
    config.AddPropertyInt32("RenderSystem.iWidth", kWidth);
    config.AddPropertyInt32("RenderSystem.iHeight", kHeight);
    kernel.RegisterDirectory(ENGINE_DIR);  // the file systems and the render system
    kernel.GetVirtualFileSystem()->MountFileSystem(500, (folder + "/").c_str(), "./");
    std::filesystem::create_directories(folder + "/Dat/Shaders");
    std::filesystem::copy_file(std::string(DATA_DIR) + "/Dat/Shaders/VertexColor.fx", folder + "/Dat/Shaders/VertexColor.fx");
    RegisterViewportClasses(kernel);
    resources = recording::Made<Kelm::CResourceManager>();
    resources->Init();
    render = RenderTesting::StartRegisteredRenderSystem(kernel);
    ASSERT_NE(render, nullptr);
  }
  void TearDown() override {
    if (render != nullptr) render->Shutdown();
    render = nullptr;
    if (resources != nullptr) resources->Shutdown();
    resources = nullptr;
    kernel.Shutdown();
    std::filesystem::remove_all(folder);
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  std::string folder;
  Long frame = 0;
  AutoPtr<Kelm::CResourceManager> resources;
  AutoPtr<Render::CRenderSystem> render;
};

}  // namespace SimpleMeshesTesting
