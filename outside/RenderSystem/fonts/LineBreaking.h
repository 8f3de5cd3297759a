#pragma once
// Which line each character of a text falls on and where along it, before the lines are placed in
// their box: line feeds (on several lines only) and, given a width, word wrap.
#include <string_view>
#include <vector>

#include "fonts/GlyphAtlas.h"

namespace Varnoth::Render {

struct CLineBreakRules {
  bool multiLine = false;  // a line feed starts a new line
  int wrapWidth = 0;       // 0: lines are not wrapped
};

struct CCharCell {
  int x = 0;  // left of the cell
  int line = 0;
  int advance = 0;
};

struct CBrokenLines {
  std::vector<CCharCell> cells;  // one per character, x from the line's start
  std::vector<int> widths;       // per line, up to the blanks a wrap leaves behind
  int endX = 0;                  // where a character after the last would stand
  int endLine = 0;
};

CBrokenLines BreakLines(const CGlyphAtlas& atlas, std::string_view text, const CLineBreakRules& rules);

}  // namespace Varnoth::Render
