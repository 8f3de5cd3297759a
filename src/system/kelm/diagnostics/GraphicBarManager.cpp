/*
 * Collects bars in a fixed array and draws them as indexed quads with one call. The constructor
 * fills the index buffer once and ties the vertex buffer to a stream; AddBar then stores bars, and
 * RenderPrimitives turns the stored ones into vertices. Drawing does not empty the array, so the
 * owner has to reset the count before it adds the next frame's bars.
 */
#include "diagnostics/GraphicBarManager.h"

#include "ErrorHandler.h"
#include "Render/IRenderSystemRasterizer.h"

namespace Varnoth::Kelm {
namespace {

// Room for 128 bars of two quads each, background and fill. Four vertices a quad make 1024, so the
// highest index, 1023, fits in a Word.
constexpr ULong kQuads = 256;
constexpr ULong kVertices = 1024;

void Write(CGraphicBarManager::CVertex*& out, float x, float y, const CBarColour& colour) {
  *out++ = {x, y, 0.0f, 1.0f, PackBarColour(colour)};
}

}  // namespace

CGraphicBarManager::CGraphicBarManager(Render::IRenderSystem& renderSystem, Render::IMaterialResource* material)
    : m_material(material) {
  using namespace Render;
  renderSystem.CreateRenderBuffer(m_indices, kQuads * 6, CRenderBufferLayout{2, {{eUsageIndex, 0, eFormatIndex16}}}, false,
                                  false, false);
  auto* index = static_cast<Word*>(m_indices->Lock(0, kQuads * 6));
  if (index == nullptr) Raise("The bar index buffer cannot be locked");
  for (ULong quad = 0; quad < kQuads; ++quad) {
    // The quad's first vertex: quad 1 starts at 4 and gets the triangles 4, 5, 6 and 4, 6, 7.
    auto b = static_cast<Word>(4 * quad);
    for (Word corner : {b, static_cast<Word>(b + 1), static_cast<Word>(b + 2), b, static_cast<Word>(b + 2), static_cast<Word>(b + 3)})
      *index++ = corner;
  }
  m_indices->Unlock();
  renderSystem.CreateRenderBuffer(m_vertices, kVertices,
                                  CRenderBufferLayout{20, {{eUsagePositionT, 0, eFormatFloat4}, {eUsageColor, 0, eFormatColor}}},
                                  true, true, false);
  renderSystem.CreateMultiRenderBuffer(m_streams);
  m_streams->SetStreamCount(1);
  m_streams->SetStream(0, m_vertices, 0, 0);
  m_streams->Finish();
}

CGraphicBarManager::~CGraphicBarManager() = default;

void CGraphicBarManager::AddBar(ULong x, ULong y, ULong width, ULong height, const CBarColour& start, const CBarColour& end,
                                ULong value, bool background, const CBarColour& backgroundColour) {
  if (m_count >= kMaxBars) Raise("Maximum number of profiling bars reached");
  m_bars[m_count++].Set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height),
                        start, end, static_cast<float>(value), background, backgroundColour);
}

void CGraphicBarManager::RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) {
  ULong n = 0;
  // This must count exactly what the loop below writes, as it sizes both the lock and the draw
  // call.
  for (ULong i = 0; i < m_count; ++i) n += m_bars[i].background ? 8 : 4;
  if (n == 0) return;
  auto* out = static_cast<CVertex*>(m_vertices->Lock(0, n));
  if (out == nullptr) Raise("The bar vertex buffer cannot be locked");
  // The last added first: the panel behind everything is added last and drawn first.
  for (ULong i = m_count; i-- > 0;) {
    const CGraphicBar& bar = m_bars[i];
    float x = bar.x, y = bar.y, w = bar.width, h = bar.height;
    if (bar.background) {
      Write(out, x, y, bar.backgroundColour);
      Write(out, x, y + h, bar.backgroundColour);
      Write(out, x + w, y + h, bar.backgroundColour);
      Write(out, x + w, y, bar.backgroundColour);
    }
    // The fill starts one pixel inside the frame. A fill of 0 still writes its four vertices,
    // which the count above includes.
    Write(out, x + 1, y + 1, bar.start);
    Write(out, x + 1, y + h - 1, bar.start);
    Write(out, x + bar.fill + 1, y + h - 1, bar.end);
    Write(out, x + bar.fill + 1, y + 1, bar.end);
  }
  m_vertices->Unlock();
  // Four vertices make two triangles: one bar with a background has 8 vertices and 4 triangles.
  rasterizer->DrawIndexedPrimitive(Render::eTriangleList, 0, 0, n, 0, n / 2);
}

}  // namespace Varnoth::Kelm
