/*
 * Turns laid-out text into textured quads and draws them with one indexed call. AddText only
 * collects clipped vertices in memory. At draw time GetMaterial makes the buffers large enough,
 * and RenderPrimitives then copies the vertices in and draws, so the two must run in that order.
 * Buffers are kept between draws and replaced only when more quads are needed than they hold.
 */
#include "fonts/TextObject.h"

#include <algorithm>
#include <cstring>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemRasterizer.h"
#include "fonts/Font.h"
#include "fonts/TextLayout.h"
#include "materials/MaterialSystem.h"

namespace Varnoth::Render {
namespace {

constexpr const char* kTextEffect = "Dat/Shaders/Text.fx";
// 16-bit indices reach 65536 vertices: 16384 quads.
constexpr std::size_t kMaxQuads = 16384;

// Fetches an interface from the configuration by key, or null when nothing is published there.
// Callers turn null into an error that names the key.
template <class T>
T* Published(const char* key) {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  if (!config->ExistProperty(key)) return nullptr;
  return static_cast<T*>(config->GetProperty(key).GetInterface(T::iid));
}

ULong PackColour(const CTextParams& params) {
  // Clamping first keeps a value from spilling into the next channel. The fraction is cut off: 0.5
  // becomes 127.
  auto byte = [](float value) { return static_cast<ULong>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
  return byte(params.alpha) << 24 | byte(params.red) << 16 | byte(params.green) << 8 | byte(params.blue);
}

}  // namespace

CTextObject::CTextObject(CFont* font) : m_font(font) {
  auto* manager = Published<Kelm::IResourceManager>("Kelm.resourceManager");
  if (manager == nullptr) Raise("A text object needs \"Kelm.resourceManager\"");
  AutoPtr<Kelm::IResource> loaded;
  manager->LoadResource(loaded, kTextEffect, CMaterialSystem::implID);
  // A material that failed to load and a resource of another type both end as null and raise
  // below.
  auto* material = loaded != nullptr ? dynamic_cast<CMaterialInstance*>(loaded.Get()) : nullptr;
  if (material == nullptr) Raise(Format("The text material %s cannot be loaded", kTextEffect));
  m_material = material;
  m_material->SetParameterTexture("glyphs", font->GetTexture());
}

CTextObject::~CTextObject() = default;

// The buffers and their capacity stay, so text that is rebuilt every frame needs no new ones.
void CTextObject::Clear() { m_vertices.clear(); }

// Appends to the quads already collected, so texts with different places, colours and clips share
// one draw. Clear starts afresh.
void CTextObject::AddText(const char* text, const CTextParams* given) {
  CTextParams params = given != nullptr ? *given : CTextParams{};
  const CGlyphAtlas& atlas = m_font->GetAtlas();
  CTextLayout layout = LayOutText(atlas, text, &params);
  CTextClip clip = ClipOf(params);
  ULong colour = PackColour(params);
  for (std::size_t i = 0; i < layout.cells.size(); ++i) {
    const CCharCell& cell = layout.cells[i];
    // Cell i belongs to byte i of the text. A null text is laid out as empty and has no cells, so
    // it is never indexed.
    const CGlyph& glyph = atlas.Glyph(static_cast<unsigned char>(text[i]));
    // Blanks need no quad, as their advance is already part of the later cells' positions.
    if (glyph.width == 0 || glyph.height == 0) continue;
    float left = static_cast<float>(params.x) + static_cast<float>(cell.x + glyph.left);
    float top = static_cast<float>(params.y) + static_cast<float>(layout.LineTop(cell.line) + glyph.top);
    AddQuad({left, top, left + static_cast<float>(glyph.width), top + static_cast<float>(glyph.height),
             static_cast<float>(glyph.atlasX), static_cast<float>(glyph.atlasY),
             static_cast<float>(glyph.atlasX + glyph.width), static_cast<float>(glyph.atlasY + glyph.height)},
            clip, params.z, colour);
  }
  // Added after the glyphs, so the lines come later in the draw and are the first to go when the
  // quad limit is reached.
  for (std::size_t line = 0; line < layout.lines.size(); ++line)
    AddLines(params, clip, layout.lines[line], layout.LineTop(static_cast<int>(line)), colour);
}

// Underline and strike-out, drawn with the atlas's solid block.
void CTextObject::AddLines(const CTextParams& params, const CTextClip& clip, const CTextLine& textLine, int lineTop,
                           ULong colour) {
  const CFontStyle& style = m_font->GetStyle();
  // A line without width, such as one holding only a line feed, gets no underline.
  if (textLine.width == 0 || (!style.underline && !style.strikeOut)) return;
  const CGlyphAtlas& atlas = m_font->GetAtlas();
  // One pixel for every 16 of line height, at least one: 40 gives 2, 14 gives 1.
  float thickness = static_cast<float>(std::max(1, atlas.GetLineHeight() / 16));
  auto line = [&](int offset) {
    float left = static_cast<float>(params.x) + static_cast<float>(textLine.left);
    float top = static_cast<float>(params.y) + static_cast<float>(lineTop + offset);
    // The small block is stretched over the whole line, which works because all its texels are
    // fully covered.
    const float solid = CGlyphAtlas::kSolidSize;
    AddQuad({left, top, left + static_cast<float>(textLine.width), top + thickness, CGlyphAtlas::kSolidX,
             CGlyphAtlas::kSolidY, CGlyphAtlas::kSolidX + solid, CGlyphAtlas::kSolidY + solid},
            clip, params.z, colour);
  };
  // One pixel below the baseline, which lies an ascent under the line's top.
  if (style.underline) line(atlas.GetAscent() + 1);
  // With an ascent of 13 this is 8 pixels below the line's top.
  if (style.strikeOut) line(atlas.GetAscent() * 5 / 8);
}

// Takes the quad by value because the clipping changes it.
void CTextObject::AddQuad(CGlyphQuad quad, const CTextClip& clip, float z, ULong colour) {
  if (m_vertices.size() / 4 >= kMaxQuads) return;  // the rest of an overlong text is not drawn
  if (!CutToClip(quad, clip)) return;
  const CImageBGRA& image = m_font->GetAtlas().GetImage();
  auto width = static_cast<float>(image.width), height = static_cast<float>(image.height);
  // Texels become fractions of the image: texel 128 of 512 gives 0.25.
  float u0 = quad.atlasLeft / width, v0 = quad.atlasTop / height, u1 = quad.atlasRight / width, v1 = quad.atlasBottom / height;
  // Pre-transformed vertices are shifted by half a pixel when drawn: this lands the quad on pixel edges.
  float x0 = quad.left - 0.5f, y0 = quad.top - 0.5f, x1 = quad.right - 0.5f, y1 = quad.bottom - 0.5f;
  // The corners run clockwise from the top left. The index buffer relies on this order and on four
  // vertices per quad.
  m_vertices.push_back({x0, y0, z, 1.0f, colour, u0, v0});
  m_vertices.push_back({x1, y0, z, 1.0f, colour, u1, v0});
  m_vertices.push_back({x1, y1, z, 1.0f, colour, u1, v1});
  m_vertices.push_back({x0, y1, z, 1.0f, colour, u0, v1});
}

IMaterialResource* CTextObject::GetMaterial() {
  // Asked first for every draw: the buffers are made to hold what is to be drawn before the draw reads them.
  ReserveQuads(m_vertices.size() / 4);
  return m_material;
}

void CTextObject::ReserveQuads(std::size_t quads) {
  // The test of m_streams makes the first call build buffers even when there are no quads.
  if (quads <= m_capacity && m_streams != nullptr) return;
  auto* renderSystem = Published<IRenderSystem>("RenderSystem.renderSystem");
  if (renderSystem == nullptr) Raise("A text object is drawn without \"RenderSystem.renderSystem\"");
  // Doubling keeps rebuilds rare while a text grows: 100 quads get room for 128. The limit is
  // itself 64 doubled eight times, so growth can reach it exactly.
  std::size_t capacity = std::max<std::size_t>(64, m_capacity);
  while (capacity < quads) capacity *= 2;
  capacity = std::min(capacity, kMaxQuads);
  // The elements must follow the order in which AddQuad fills a vertex: four position floats, the
  // colour, two texture coordinates.
  CRenderBufferLayout vertexLayout{sizeof(CVertex), {{eUsagePositionT, 0, eFormatFloat4}, {eUsageColor, 0, eFormatColor}, {eUsageTexCoord, 0, eFormatFloat2}}};
  renderSystem->CreateRenderBuffer(m_vertexBuffer, static_cast<ULong>(capacity * 4), vertexLayout, true, true, false);
  CRenderBufferLayout indexLayout{2, {{eUsageIndex, 0, eFormatIndex16}}};
  renderSystem->CreateRenderBuffer(m_indices, static_cast<ULong>(capacity * 6), indexLayout, false, false, false);
  // The indices depend only on a quad's number, not on the text, so they are written once for the
  // whole capacity.
  auto* indices = static_cast<Word*>(m_indices->Lock(0, static_cast<ULong>(capacity * 6)));
  for (std::size_t quad = 0; quad < capacity; ++quad) {
    // The last quad starts at 16383 * 4 = 65532 and ends at vertex 65535, the highest a 16-bit
    // index can name.
    auto base = static_cast<Word>(quad * 4);
    // Two triangles that share the diagonal from top left to bottom right: quad 1 uses 4, 5, 6 and
    // 4, 6, 7.
    const Word corners[] = {base, static_cast<Word>(base + 1), static_cast<Word>(base + 2),
                            base, static_cast<Word>(base + 2), static_cast<Word>(base + 3)};
    std::memcpy(indices + quad * 6, corners, sizeof corners);
  }
  m_indices->Unlock();
  renderSystem->CreateMultiRenderBuffer(m_streams);
  m_streams->SetStreamCount(1);
  m_streams->SetStream(0, m_vertexBuffer, 0, 0);
  m_streams->Finish();
  // Set last: if growing raises midway, the old capacity stands and the next draw that needs more
  // tries again.
  m_capacity = capacity;
}

void CTextObject::RenderPrimitives(IRenderSystemRasterizer* rasterizer) {
  // Never more than the buffer holds, even if quads were added after the buffers were sized.
  auto count = static_cast<ULong>(std::min(m_vertices.size(), m_capacity * 4));
  if (count == 0) return;
  void* memory = m_vertexBuffer->Lock(0, count);
  if (memory == nullptr) Raise("The text object's vertex buffer cannot be locked");
  std::memcpy(memory, m_vertices.data(), count * sizeof(CVertex));
  m_vertexBuffer->Unlock();
  // Four vertices make two triangles, hence count / 2 primitives: 3 quads are 12 vertices and 6
  // triangles.
  rasterizer->DrawIndexedPrimitive(eTriangleList, 0, 0, count, 0, count / 2);
}

}  // namespace Varnoth::Render
