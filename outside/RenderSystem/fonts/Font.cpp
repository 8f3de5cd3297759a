#include "fonts/Font.h"

#include <algorithm>

#include "fonts/TextLayout.h"
#include "fonts/TextObject.h"

namespace Varnoth::Render {

CFont::CFont(const CAtlasRequest& request, const CFontStyle& style) : m_atlas(request), m_style(style) {
  auto* texture = new CTexture("FontAtlas", m_atlas.GetImage());
  m_texture = texture;
  texture->Release();
}

CFont::~CFont() = default;

void CFont::CreateTextObject(AutoPtr<ITextObject>& out) {
  auto* text = new CTextObject(this);
  out = text;
  text->Release();
}

ULong CFont::GetLineHeight() { return static_cast<ULong>(m_atlas.GetLineHeight()); }

ULong CFont::GetTextWidth(const char* text) {
  ULong width = 0;
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c)
    width += static_cast<ULong>(m_atlas.Glyph(static_cast<unsigned char>(*c)).advance);
  return width;
}

Long CFont::HitTest(const char* text, const CTextParams* layout, Long x, Long y) {
  CTextLayout laid = LayOutText(m_atlas, text, layout);
  Long localX = x - (layout != nullptr ? layout->x : 0);
  Long localY = y - (layout != nullptr ? layout->y : 0);
  if (localY < 0) return eAboveText;
  if (laid.lineStep <= 0 || localY >= laid.lineCount * laid.lineStep) return eBelowText;
  int line = localY / laid.lineStep;
  if (localX < 0) return eLeftOfLine;
  for (std::size_t i = 0; i < laid.cells.size(); ++i) {
    const CCharCell& cell = laid.cells[i];
    if (cell.line == line && localX >= cell.x && localX < cell.x + cell.advance) return static_cast<Long>(i);
  }
  return eRightOfLine;
}

void CFont::GetPositionAfter(const char* text, const CTextParams* layout, ULong n, Long& x, Long& y) {
  CTextLayout laid = LayOutText(m_atlas, text, layout);
  int cellX = 0, line = 0;
  if (n > 0 && !laid.cells.empty()) {
    std::size_t last = std::min<std::size_t>(n, laid.cells.size()) - 1;
    const CCharCell& cell = laid.cells[last];
    bool lineFeed = text[last] == '\n' && layout != nullptr && layout->multiLine != 0;
    cellX = lineFeed ? 0 : cell.x + cell.advance;
    line = lineFeed ? cell.line + 1 : cell.line;
  }
  x = (layout != nullptr ? layout->x : 0) + cellX;
  y = (layout != nullptr ? layout->y : 0) + laid.LineTop(line);
}

}  // namespace Varnoth::Render
