// Frame time of the render system (clear, draw, present into its back buffer) for an empty frame
// and for 10,000 small quads in one buffer, beside a bare GL loop drawing the same on the same
// kind of context; the meshes' frames are in MeshBenchmark.cpp. Built, never run by the tests.
// Off-screen (EGL) unless a desktop is given.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Render/IMaterialResource.h"
#include "Render/IRenderSystemRasterizer.h"
#include "benchmarks/BareGL.h"
#include "benchmarks/BenchEngine.h"

namespace {

using namespace Varnoth;
using Render::BareGL::QuadIndices;

// At four vertices a quad the highest index is 39,999, which still fits the 16-bit indices of both
// loops; past 16,384 quads it would not.
constexpr int kQuads = 10000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Twenty bytes with the colour at 16: the render buffer's layout and the bare loop's attribute
// pointers both rely on these numbers.
struct Vertex {
  float x, y, z, w;
  std::uint32_t argb;
};

// 10,000 quads of 6 by 6 pixels over the screen, as the statistics bars write them.
std::vector<Vertex> Quads() {
  std::vector<Vertex> vertices;
  for (int i = 0; i < kQuads; ++i) {
    // The modulus leaves room for the quad's width: x is at most 1015 and its right edge 1021,
    // inside 1024; likewise y ends at 765 of 768.
    float x = static_cast<float>((i * 7) % (kWidth - 8));
    float y = static_cast<float>((i * 13) % (kHeight - 8));
    // Alpha is fixed at 0x80, so each quad blends with what lies under it; the colour is the low
    // 24 bits of a wrapping unsigned product. For i = 1 the result is 0x803779B1.
    std::uint32_t argb = 0x80000000u | static_cast<std::uint32_t>(i * 2654435761u & 0xFFFFFF);
    vertices.insert(vertices.end(), {{x, y, 0, 1, argb}, {x + 6, y, 0, 1, argb}, {x + 6, y + 6, 0, 1, argb}, {x, y + 6, 0, 1, argb}});
  }
  return vertices;
}

// Colour and alpha come straight from the vertex, blended by source alpha without a depth test;
// the bare loop's shader and blend function have to match this for the two times to compare.
const char kBarEffect[] =
    "technique T { pass p { Lighting = false; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha;"
    " ZEnable = false; ZWriteEnable = false; CullMode = None; ColorOp[0] = SelectArg1; ColorArg1[0] = Diffuse;"
    " AlphaOp[0] = SelectArg1; AlphaArg1[0] = Diffuse; } }";

// A client rewriting its one buffer of quads every frame.
class CQuadBatch : public CObject<CBaseObject, Render::IRenderSystemClient> {
public:
  // Both buffers are sized for kQuads whatever `quads` is, so `quads` may be at most kQuads.
  CQuadBatch(Render::IRenderSystem& render, Render::IMaterialResource* material, int quads)
      : m_material(material), m_vertices(Quads()), m_quads(quads) {
    using namespace Render;
    render.CreateRenderBuffer(m_vertexBuffer, kQuads * 4, {20, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageColor, 0, eFormatColor}}},
                              true, true, false);
    render.CreateRenderBuffer(m_indexBuffer, kQuads * 6, {2, {{eUsageIndex, 0, eFormatIndex16}}}, false, false, false);
    std::vector<std::uint16_t> indices = QuadIndices(kQuads);
    std::memcpy(m_indexBuffer->Lock(0, kQuads * 6), indices.data(), indices.size() * 2);
    m_indexBuffer->Unlock();
    render.CreateMultiRenderBuffer(m_streams);
    m_streams->SetStreamCount(1);
    m_streams->SetStream(0, m_vertexBuffer, 0, 0);
    m_streams->Finish();
  }
  const char* GetName() override { return "QuadBatch"; }
  Render::IMaterialResource* GetMaterial() override { return m_material; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return m_streams; }
  Render::IRenderBuffer* GetIndexBuffer() override { return m_indexBuffer; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, IRenderSystemClient*&, Math::CTransformf&) override {}
  void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override {
    if (m_quads == 0) return;
    // The lock hands out the buffer's memory and the unlock sends the range to GL, so both must
    // come before the draw. With 10,000 quads each frame copies 800,000 bytes.
    std::memcpy(m_vertexBuffer->Lock(0, m_quads * 4), m_vertices.data(), m_quads * 4 * sizeof(Vertex));
    m_vertexBuffer->Unlock();
    rasterizer->DrawIndexedPrimitive(Render::eTriangleList, 0, 0, m_quads * 4, 0, m_quads * 2);
  }

private:
  AutoPtr<Render::IMaterialResource> m_material;
  std::vector<Vertex> m_vertices;
  int m_quads;
  AutoPtr<Render::IRenderBuffer> m_vertexBuffer, m_indexBuffer;
  AutoPtr<Render::IMultiRenderBuffer> m_streams;
};

// The engine is declared first and so destroyed last: the batch and the material are released
// before it.
void RenderSystemFrames(benchmark::State& state) {
  Render::BenchEngine::CEngine engine("Bar.fx", kBarEffect);
  AutoPtr<Render::IMaterialResource> material = engine.LoadMaterial("Bar.fx");
  AutoPtr<CQuadBatch> batch(new CQuadBatch(*engine.render, material, static_cast<int>(state.range(0))));
  // The AutoPtr took a reference of its own; this drops the one the object was created with, so
  // the batch does not outlive its pointers.
  batch->Release();
  const Math::CPoint4f colour{0.21875f, 0.308594f, 0.480469f, 1};
  for (auto _ : state) {
    engine.render->Clear(3, &colour, 1.0f, 0);
    engine.render->RenderClient(batch, nullptr, 1);
    engine.render->Present();
    // Waits until GL has finished the frame, so that the measured time holds the drawing and not
    // just the queueing of commands.
    glFinish();
  }
}

// The same frames in plain GL: a framebuffer object, one program, one buffer rewritten per frame.
void BareFrames(benchmark::State& state) {
  Render::BareGL::CFramebuffer target(kWidth, kHeight);
  if (!target.Ready()) {
    state.SkipWithError(target.Why().c_str());
    return;
  }
  // Turns pixel positions into clip space with y flipped, the half pixel putting whole coordinates
  // on pixel centres: x = 0 gives 0.5 / 1024 * 2 - 1, about -0.999. The sizes are literals and
  // must follow kWidth and kHeight.
  const char* vertexText =
      "#version 330 core\nlayout(location=0) in vec4 p; layout(location=1) in vec4 c; out vec4 v;\n"
      "void main(){ gl_Position = vec4((p.x+0.5)/1024.0*2.0-1.0, 1.0-(p.y+0.5)/768.0*2.0, 0.0, 1.0); v = c; }";
  const char* fragmentText = "#version 330 core\nin vec4 v; out vec4 o; void main(){ o = v; }";
  GLuint program = Render::BareGL::LinkProgram(vertexText, fragmentText);
  std::vector<Vertex> vertices = Quads();
  std::vector<std::uint16_t> indices = QuadIndices(kQuads);
  GLuint vao, buffers[2];
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  // On a little-endian machine 0x803779B1 lies in memory as B1 79 37 80; GL_BGRA hands these bytes
  // to the shader as red, green, blue, alpha.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
  glUseProgram(program);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  auto quads = static_cast<GLsizei>(state.range(0));
  for (auto _ : state) {
    glClearColor(0.21875f, 0.308594f, 0.480469f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (quads > 0) {
      glBufferSubData(GL_ARRAY_BUFFER, 0, quads * 4 * sizeof(Vertex), vertices.data());
      glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    }
    glFinish();
  }
  glDeleteBuffers(2, buffers);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
}

}  // namespace

BENCHMARK(RenderSystemFrames)->Arg(0)->Arg(kQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareFrames)->Arg(0)->Arg(kQuads)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // The last 0 keeps a value already in the environment; the call has to come before the
  // benchmarks create their engines.
  setenv("VARNOTH_RENDER", "egl", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
