/*
 * Joins a glyph atlas, its texture and a line style behind the IFont interface. The atlas is
 * rasterised while the font is constructed and the texture is then made from its image; code that
 * draws text reads them through the getters.
 */
#pragma once
// A font: one face at one height, its glyph atlas and the texture made from it.
#include <memory>

#include "Render/IFont.h"
#include "fonts/GlyphAtlas.h"
#include "textures/Texture.h"

namespace Varnoth::Render {

// Not part of the glyph bitmaps: the text object draws these lines as extra quads from the atlas's
// solid block.
struct CFontStyle {
  bool underline = false;
  bool strikeOut = false;
};

class CFont : public CObject<CBaseObject, IFont> {
public:
  CFont(const CAtlasRequest& request, const CFontStyle& style);
  const char* GetName() override { return "Font"; }

  // IFont
  void CreateTextObject(AutoPtr<ITextObject>& out) override;
  ULong GetLineHeight(float lineSpacing) override;
  ULong GetTextWidth(const char* text) override;
  Long HitTest(const char* text, const CTextParams* layout, Long x, Long y) override;
  void GetPositionAfter(const char* text, const CTextParams* layout, ULong n, Long& x, Long& y) override;

  const CGlyphAtlas& GetAtlas() const { return m_atlas; }
  const CFontStyle& GetStyle() const { return m_style; }
  CTexture* GetTexture() const { return m_texture; }

protected:
  ~CFont() override;

private:
  CGlyphAtlas m_atlas;
  CFontStyle m_style;
  AutoPtr<CTexture> m_texture;
};

}  // namespace Varnoth::Render
