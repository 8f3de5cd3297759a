#pragma once
// A text laid out in its box as the placement record says (see CTextParams): every position is in
// pixels from the box's top left. Drawing, hit tests and caret positions all read this one layout.
#include <vector>

#include "Render/IFont.h"
#include "fonts/GlyphAtlas.h"
#include "fonts/LineBreaking.h"

namespace Varnoth::Render {

struct CTextLine {
  int left = 0;   // where its first character stands
  int width = 0;  // up to the blanks a wrap leaves behind
};

struct CCaretPosition {
  int x = 0;
  int y = 0;  // the top of its line
};

struct CTextLayout {
  std::vector<CCharCell> cells;  // one per character of the text
  std::vector<CTextLine> lines;  // one at least
  int top = 0;                   // of the first line
  int lineStep = 0;              // pixels from one line's top to the next
  CCaretPosition end;            // after the last character

  int LineTop(int line) const { return top + line * lineStep; }
  CCaretPosition PositionAfter(std::size_t n) const;
  // A character index or one of IFont::HitTestMiss.
  Long HitTest(int x, int y) const;
};

// The line step of a font at a line spacing: never below one pixel.
int LineStep(const CGlyphAtlas& atlas, float lineSpacing);

CTextLayout LayOutText(const CGlyphAtlas& atlas, const char* text, const CTextParams* params);

}  // namespace Varnoth::Render
