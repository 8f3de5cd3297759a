#pragma once
// What the render system's tests share: a started kernel with a folder of files mounted, the
// resource manager with the texture and material systems, an off-screen render system and a render
// client that draws what a test gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ConfigSystem.h"
#include "Kelm/ResourceManager.h"
#include "Kernel.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemRasterizer.h"
#include "RenderSystem.h"

namespace RenderTesting {

using namespace Varnoth;
using Render::CFrameImage;

// The description of the engine error a call raises, or "<no error>".
std::string ErrorOf(const std::function<void()>& call);

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& colour);
Rgb At(const CFrameImage& frame, int x, int y);

// The kernel started on a fresh folder, mounted as the working directory of the files.
class KernelTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }
  // Writes a file into the mounted folder; `path` may hold folders.
  void WriteFile(const std::string& path, const std::string& bytes);
  // Copies a file of the project's data folder ("Dat/Shaders/GUISolid.fx") into it.
  void CopyData(const std::string& path);
  std::string FolderPath(const std::string& path) const { return folder + "/" + path; }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  Long frame = 0;
  std::string folder;
};

// Adds the resource manager and an off-screen render system, started as the window layer starts them.
class RenderTest : public KernelTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Settings made before the start, as a script would make them.
  void StartRenderSystem();
  // The same with a frame of `width` by `height` pixels.
  void StartRenderSystem(Long width, Long height);
  // The GUI's three effects, copied into the data folder.
  void CopyGuiEffects();

  AutoPtr<Kelm::IResource> Load(const char* name, ULong system);
  AutoPtr<Render::IMaterialResource> LoadMaterial(const char* name);
  // Clears colour and depth.
  void ClearTo(Math::CPoint4f colour, float depth = 1.0f);
  CFrameImage Frame() { return render->ReadFrame(); }

  AutoPtr<Kelm::CResourceManager> manager;
  AutoPtr<Render::CRenderSystem> render;
  bool started = false;
};

// A vertex of 20 bytes: a pre-transformed position and a packed 0xAARRGGBB colour.
struct ColourVertex {
  float x, y, z, w;
  std::uint32_t argb;
};
// A vertex of 24 bytes: a pre-transformed position and a texture coordinate.
struct TexturedVertex {
  float x, y, z, w, u, v;
};

// Draws its quads: each quad is four vertices in the order top left, top right, bottom right,
// bottom left, written into its buffers at every RenderPrimitives, as a frame-by-frame client does.
class CQuadClient : public CObject<CBaseObject, Render::IRenderSystemClient> {
public:
  // `vertexSize` is 20 (ColourVertex) or 24 (TexturedVertex).
  CQuadClient(Render::IRenderSystem& render, int vertexSize, ULong capacity = 64);
  const char* GetName() override { return "QuadClient"; }

  void AddColourQuad(float left, float top, float right, float bottom, std::uint32_t argb, float z = 0.0f);
  void AddTexturedQuad(float left, float top, float right, float bottom, float z = 0.0f);
  void SetMaterial(Render::IMaterialResource* material) { m_material = material; }
  std::vector<IRenderSystemClient*> subObjects;
  int renderCalls = 0;

  Render::IMaterialResource* GetMaterial() override { return m_material; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return m_streams; }
  Render::IRenderBuffer* GetIndexBuffer() override { return m_indices; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return static_cast<ULong>(subObjects.size()); }
  void GetSubObject(ULong index, IRenderSystemClient*& client, Math::CTransformf&) override { client = subObjects[index]; }
  void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override;

private:
  int m_vertexSize;
  std::vector<std::uint8_t> m_vertexBytes;
  AutoPtr<Render::IRenderBuffer> m_vertices;
  AutoPtr<Render::IRenderBuffer> m_indices;
  AutoPtr<Render::IMultiRenderBuffer> m_streams;
  AutoPtr<Render::IMaterialResource> m_material;
};

}  // namespace RenderTesting
