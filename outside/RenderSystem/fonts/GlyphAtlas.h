#pragma once
// The glyphs of one face at one height for every Windows-1252 byte, rasterised once into one
// texture image, with the metrics the layout needs.
#include <array>
#include <string>

#include "textures/Image.h"

namespace Varnoth::Render {

struct CGlyph {
  int advance = 0;   // pixels to the next glyph's origin
  int left = 0;      // from the origin to the bitmap's left column
  int top = 0;       // from the line's top to the bitmap's top row
  int width = 0;     // the bitmap in the atlas
  int height = 0;
  int atlasX = 0;
  int atlasY = 0;
};

struct CAtlasRequest {
  std::string file;
  int faceIndex = 0;
  int height = 0;  // pixels per em
  bool antialiased = true;
};

class CGlyphAtlas {
public:
  // Raises when the file cannot be read as a font.
  explicit CGlyphAtlas(const CAtlasRequest& request);

  const CGlyph& Glyph(unsigned char byte) const { return m_glyphs[byte]; }
  int GetLineHeight() const { return m_lineHeight; }
  int GetAscent() const { return m_ascent; }
  const CImageBGRA& GetImage() const { return m_image; }
  // A fully covered block of the atlas, for lines (underline, strike-out).
  static constexpr int kSolidX = 0, kSolidY = 0, kSolidSize = 2;

private:
  std::array<CGlyph, 256> m_glyphs{};
  int m_lineHeight = 0;
  int m_ascent = 0;
  CImageBGRA m_image;
};

}  // namespace Varnoth::Render
