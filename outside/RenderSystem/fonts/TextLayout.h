#pragma once
// Where each character of a text falls, relative to the top left of its box: one line unless the
// placement asks for several, then a line feed starts the next line.
#include <vector>

#include "Render/IFont.h"
#include "fonts/GlyphAtlas.h"

namespace Varnoth::Render {

struct CCharCell {
  int x = 0;  // left of the cell
  int line = 0;
  int advance = 0;
};

struct CTextLayout {
  std::vector<CCharCell> cells;  // one per character of the text
  int lineCount = 1;
  int lineStep = 0;  // pixels from one line's top to the next

  int LineTop(int line) const { return line * lineStep; }
};

CTextLayout LayOutText(const CGlyphAtlas& atlas, const char* text, const CTextParams* params);

}  // namespace Varnoth::Render
