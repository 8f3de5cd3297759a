/*
 * Builds what the tests run in, layer by layer: a temporary folder mounted into a started kernel,
 * then the resource manager, then a render system that each test starts once its configuration is
 * set. TearDown takes the layers down in the opposite order. The quad client collects raw vertex
 * bytes as quads are added and copies them into its buffers at each draw, where it also writes the
 * indices.
 */
#include "tests/OffScreenRenderSystem.h"
#include "RenderTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ErrorHandler.h"
#include "VirtualFileSystem.h"

namespace RenderTesting {

// Only the engine's own exception is turned into text; any other type passes through to the test.
// Returning a string lets a test compare the outcome, error or none, in one expression.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Core::CException& e) {
    return e.GetDescription();
  }
  return "<no error>";
}

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
  return out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}

Rgb At(const CFrameImage& frame, int x, int y) {
  const std::uint8_t* pixel = frame.Pixel(x, y);
  return {pixel[0], pixel[1], pixel[2]};
}

void KernelTest::SetUp() {
  // Set before a render system is made, because this variable selects the off-screen one. The last
  // argument replaces a value already in the environment.
  setenv("VARNOTH_RENDER", "egl", 1);
  // mkdtemp writes the folder's real name over the X characters, so this has to be a writable
  // array. Each test gets a folder of its own.
  char pattern[] = "/tmp/RenderTests.XXXXXX";
  folder = mkdtemp(pattern);
  kernel.Init();
  // The property is given the address of the fixture's counter, so the member must live as long as
  // the kernel may read it.
  Config().AddPropertyPointer("Kelm.iFrameCount", &frame, Core::CProperty::eNone);
  // The engine folder brings the file systems and the render system's classes.
  kernel.RegisterDirectory(ENGINE_DIR);
  kernel.GetVirtualFileSystem()->MountFileSystem(500, (folder + "/").c_str(), "./");
}

void KernelTest::TearDown() {
  // The kernel goes down first, so the folder is not deleted while it is still mounted.
  kernel.Shutdown();
  std::filesystem::remove_all(folder);
}

void KernelTest::WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path file = FolderPath(path);
  // An output stream does not create missing folders, so they are made first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

void KernelTest::CopyData(const std::string& path) {
  std::ifstream in(std::string(DATA_DIR) + "/" + path, std::ios::binary);
  // A failed assertion leaves only this helper. The test is marked failed, but its caller carries
  // on.
  ASSERT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  WriteFile(path, bytes.str());
}

void RenderTest::SetUp() {
  KernelTest::SetUp();
  manager = new Kelm::CResourceManager;
  manager->Release();
  manager->Init();
}

void RenderTest::StartRenderSystem() {
  render = StartRegisteredRenderSystem(kernel);
  ASSERT_NE(render, nullptr);
  // Reached only when the assertion above holds, so TearDown does not call Shutdown on a null
  // pointer.
  started = true;
}

void RenderTest::StartRenderSystem(Long width, Long height) {
  // The size must be in the configuration before the start, which reads it from there.
  Config().AddPropertyInt32("RenderSystem.iWidth", width);
  Config().AddPropertyInt32("RenderSystem.iHeight", height);
  StartRenderSystem();
}

void RenderTest::CopyGuiEffects() {
  for (const char* file : {"Dat/Shaders/GUISolid.fx", "Dat/Shaders/GUITexture.fx", "Dat/Shaders/GUITexture_Alpha.fx"}) CopyData(file);
}

void RenderTest::TearDown() {
  // The render system goes before the manager, since it can still hold resources such as the
  // cursor's texture.
  if (started) render->Shutdown();
  render = nullptr;
  manager->Shutdown();
  manager = nullptr;
  KernelTest::TearDown();
}

AutoPtr<Kelm::IResource> RenderTest::Load(const char* name, ULong system) {
  AutoPtr<Kelm::IResource> out;
  manager->LoadResource(out, name, system);
  return out;
}

AutoPtr<Render::IMaterialResource> RenderTest::LoadMaterial(const char* name) {
  return AutoPtr<Render::IMaterialResource>(Load(name, 702));
}

void RenderTest::ClearTo(Math::CPoint4f colour, float depth) { render->Clear(3, &colour, depth, 0); }

CQuadClient::CQuadClient(Render::IRenderSystem& render, int vertexSize, ULong capacity) : m_vertexSize(vertexSize) {
  using namespace Render;
  CRenderBufferLayout layout =
      vertexSize == 20 ? CRenderBufferLayout{20, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageColor, 0, eFormatColor}}}
                       : CRenderBufferLayout{24, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageTexCoord, 0, eFormatFloat2}}};
  // The capacity counts quads: the default of 64 gives room for 256 vertices and 384 indices.
  render.CreateRenderBuffer(m_vertices, capacity * 4, layout, true, true, false);
  render.CreateRenderBuffer(m_indices, capacity * 6, {2, {{eUsageIndex, 0, eFormatIndex16}}}, true, true, false);
  render.CreateMultiRenderBuffer(m_streams);
  m_streams->SetStreamCount(1);
  m_streams->SetStream(0, m_vertices, 0, 0);
  m_streams->Finish();
}

void CQuadClient::AddColourQuad(float left, float top, float right, float bottom, std::uint32_t argb, float z) {
  const ColourVertex quad[] = {{left, top, z, 1, argb}, {right, top, z, 1, argb}, {right, bottom, z, 1, argb}, {left, bottom, z, 1, argb}};
  auto bytes = reinterpret_cast<const std::uint8_t*>(quad);
  // The bytes are stored without their type, and RenderPrimitives divides by the constructor's
  // vertex size to count vertices. One client must therefore hold only the kind of quad that
  // matches that size.
  m_vertexBytes.insert(m_vertexBytes.end(), bytes, bytes + sizeof quad);
}

void CQuadClient::AddTexturedQuad(float left, float top, float right, float bottom, float z) {
  const TexturedVertex quad[] = {{left, top, z, 1, 0, 0}, {right, top, z, 1, 1, 0}, {right, bottom, z, 1, 1, 1}, {left, bottom, z, 1, 0, 1}};
  auto bytes = reinterpret_cast<const std::uint8_t*>(quad);
  m_vertexBytes.insert(m_vertexBytes.end(), bytes, bytes + sizeof quad);
}

void CQuadClient::RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) {
  ++renderCalls;
  // With 20-byte vertices, 160 bytes are 8 vertices, so 2 quads, 12 indices and 4 triangles.
  ULong vertices = static_cast<ULong>(m_vertexBytes.size() / m_vertexSize);
  ULong quads = vertices / 4;
  void* vertexMemory = m_vertices->Lock(0, vertices);
  auto* indexMemory = static_cast<std::uint16_t*>(m_indices->Lock(0, quads * 6));
  ASSERT_NE(vertexMemory, nullptr);
  ASSERT_NE(indexMemory, nullptr);
  std::copy(m_vertexBytes.begin(), m_vertexBytes.end(), static_cast<std::uint8_t*>(vertexMemory));
  // Each quad as the GUI writes it: n, n+2, n+1, n, n+3, n+2.
  for (ULong q = 0; q < quads; ++q) {
    // The second quad starts at vertex 4, so its indices are 4, 6, 5, 4, 7, 6.
    auto n = static_cast<std::uint16_t>(q * 4);
    const std::uint16_t quad[] = {n, static_cast<std::uint16_t>(n + 2), static_cast<std::uint16_t>(n + 1),
                                  n, static_cast<std::uint16_t>(n + 3), static_cast<std::uint16_t>(n + 2)};
    std::copy(std::begin(quad), std::end(quad), indexMemory + q * 6);
  }
  m_vertices->Unlock();
  m_indices->Unlock();
  rasterizer->DrawIndexedPrimitive(Render::eTriangleList, 0, 0, vertices, 0, quads * 2);
}

}  // namespace RenderTesting
