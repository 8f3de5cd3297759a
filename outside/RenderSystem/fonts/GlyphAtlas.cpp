/*
 * Rasterises a face with FreeType and packs the glyphs into one image of fixed width. The
 * constructor takes two passes: the first renders each glyph and keeps its metrics and a copy of
 * its coverage, the second assigns places and writes the pixels once the image height is known.
 * FreeType's objects live only as long as the constructor runs.
 */
#include "fonts/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "ErrorHandler.h"
#include "Platform/CodePage.h"

namespace Varnoth::Render {
namespace {

constexpr int kAtlasWidth = 512;
constexpr int kPadding = 1;  // between glyphs, so that no sample reaches a neighbour

struct CLibrary {
  FT_Library library = nullptr;
  CLibrary() {
    if (FT_Init_FreeType(&library) != 0) Raise("FreeType cannot be initialised");
  }
  ~CLibrary() { FT_Done_FreeType(library); }
};

struct CFace {
  FT_Face face = nullptr;
  CFace(FT_Library library, const CAtlasRequest& request) {
    if (FT_New_Face(library, request.file.c_str(), request.faceIndex, &face) != 0)
      Raise(Format("Font file %s cannot be read", request.file.c_str()));
  }
  ~CFace() { FT_Done_Face(face); }
};

// Coverage of one bitmap pixel, 0 to 255, whatever the bitmap's mode.
unsigned char Coverage(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
  // Rows are pitch bytes apart, which need not equal the width. A mono bitmap packs eight pixels
  // to a byte, leftmost in the highest bit: x = 10 tests mask 0x20 of byte 1.
  const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
  return row[x];
}

// Glyph bitmaps as rasterised, before they are placed.
struct CRaster {
  std::vector<unsigned char> coverage;
};

// Control codes are left out and keep the zeroed metrics, so a line feed or a tab has no width.
bool IsDrawn(unsigned char byte) {
  char32_t code = Platform::CodePageToUnicode(byte);
  return code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0);
}

}  // namespace

CGlyphAtlas::CGlyphAtlas(const CAtlasRequest& request) {
  CLibrary library;
  // Declared after the library so that it is destroyed before it: FT_Done_FreeType also frees the
  // faces still open.
  CFace face(library.library, request);
  FT_Face f = face.face;
  // A width of 0 tells FreeType to use the height for both.
  if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::max(1, request.height))) != 0)
    Raise(Format("Font file %s has no size %d", request.file.c_str(), request.height));
  // The size metrics of a scalable face are whole pixels already (26.6 values rounded by FreeType).
  m_ascent = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
  m_lineHeight = static_cast<int>((f->size->metrics.height + 63) >> 6);
  FT_Int32 flags = FT_LOAD_RENDER | (request.antialiased ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));

  std::array<CRaster, 256> rasters;
  for (int byte = 0; byte < 256; ++byte) {
    if (!IsDrawn(static_cast<unsigned char>(byte))) continue;
    FT_UInt index = FT_Get_Char_Index(f, Platform::CodePageToUnicode(static_cast<unsigned char>(byte)));
    if (FT_Load_Glyph(f, index, flags) != 0) continue;  // drawn as the face's missing glyph would be: nothing
    const FT_GlyphSlot slot = f->glyph;
    CGlyph& glyph = m_glyphs[byte];
    // 26.6 fixed point rounded to the nearest pixel: 500 (7.8 pixels) gives 532 >> 6 = 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    // FreeType counts bitmap_top upwards from the baseline, the layout counts down from the line's
    // top: an ascent of 13 and a bitmap_top of 10 give 3.
    glyph.top = m_ascent - slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    CRaster& raster = rasters[byte];
    // The slot's bitmap is overwritten by the next FT_Load_Glyph, so the coverage is copied out
    // here.
    raster.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x) raster.coverage[y * glyph.width + x] = Coverage(slot->bitmap, x, y);
  }

  // Shelves from left to right, the solid block first.
  int x = kSolidSize + kPadding, y = 0, shelf = kSolidSize;
  for (CGlyph& glyph : m_glyphs) {
    if (glyph.width == 0 || glyph.height == 0) continue;
    // A glyph of width 9 at x = 505 would end at 514, so it opens a new shelf below the tallest
    // glyph of this one.
    if (x + glyph.width > kAtlasWidth) {
      x = 0;
      y += shelf + kPadding;
      shelf = 0;
    }
    glyph.atlasX = x;
    glyph.atlasY = y;
    x += glyph.width + kPadding;
    shelf = std::max(shelf, glyph.height);
  }
  // Rounded up to a power of two: shelves that end at row 59 give a height of 64.
  int height = 1;
  while (height < y + shelf) height *= 2;
  m_image.width = kAtlasWidth;
  m_image.height = height;
  m_image.bgra.assign(static_cast<std::size_t>(kAtlasWidth) * height * 4, 0);
  auto put = [this](int px, int py, unsigned char alpha) {
    std::uint8_t* pixel = &m_image.bgra[(static_cast<std::size_t>(py) * m_image.width + px) * 4];
    // The colour is white throughout and the coverage goes into alpha, so the atlas holds no text
    // colour.
    pixel[0] = pixel[1] = pixel[2] = 255;
    pixel[3] = alpha;
  };
  for (int sy = 0; sy < kSolidSize; ++sy)
    for (int sx = 0; sx < kSolidSize; ++sx) put(kSolidX + sx, kSolidY + sy, 255);
  for (int byte = 0; byte < 256; ++byte) {
    const CGlyph& glyph = m_glyphs[byte];
    for (int gy = 0; gy < glyph.height; ++gy)
      for (int gx = 0; gx < glyph.width; ++gx)
        put(glyph.atlasX + gx, glyph.atlasY + gy, rasters[byte].coverage[gy * glyph.width + gx]);
  }
}

}  // namespace Varnoth::Render
