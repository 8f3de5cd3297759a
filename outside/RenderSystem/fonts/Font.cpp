/*
 * Answers measurements from the glyph atlas the font owns. Line height and text width come
 * straight from the glyph metrics, while hit tests and caret positions lay the whole text out anew
 * on each call.
 */
#include "fonts/Font.h"

#include "fonts/TextLayout.h"
#include "fonts/TextObject.h"

namespace Varnoth::Render {

CFont::CFont(const CAtlasRequest& request, const CFontStyle& style) : m_atlas(request), m_style(style) {
  // The smart pointer keeps its own reference, so the one that came with new is given back.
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

ULong CFont::GetLineHeight(float lineSpacing) { return static_cast<ULong>(LineStep(m_atlas, lineSpacing)); }

// Adds up the advances as if the text stood on one line: line feeds and wrapping play no part, and
// null counts as empty.
ULong CFont::GetTextWidth(const char* text) {
  ULong width = 0;
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c)
    width += static_cast<ULong>(m_atlas.Glyph(static_cast<unsigned char>(*c)).advance);
  return width;
}

Long CFont::HitTest(const char* text, const CTextParams* layout, Long x, Long y) {
  return LayOutText(m_atlas, text, layout).HitTest(x, y);
}

void CFont::GetPositionAfter(const char* text, const CTextParams* layout, ULong n, Long& x, Long& y) {
  CCaretPosition caret = LayOutText(m_atlas, text, layout).PositionAfter(n);
  x = caret.x;
  y = caret.y;
}

}  // namespace Varnoth::Render
