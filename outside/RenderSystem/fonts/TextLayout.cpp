/*
 * Places broken lines in their box. Each line is aligned across by its own width, the block of
 * lines is aligned down as a whole, and the cells are then moved from line to box coordinates. The
 * cells keep text order, one per character, so a cell's index is also the character's index in hit
 * tests and caret positions.
 */
#include "fonts/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Varnoth::Render {
namespace {

// Far beyond any text on a screen, and far from overflowing the sums of line tops.
constexpr float kMaxLineSpacing = 64.0f;

// The two low bits form one value, while 4 and 8 are flags: 6 means right-aligned and centred
// vertically. A horizontal value of 3 matches neither case and aligns left.
enum Justification : Long { eCentred = 1, eRight = 2, eHorizontalBits = 3, eCentredVertically = 4, eBottom = 8 };

// Where a run of `extent` pixels starts in a box of `size` pixels; a size of 0 keeps the start.
int Align(Long size, int extent, bool centre, bool end) {
  if (size <= 0) return 0;
  // Text larger than the box starts outside it: size 100 gives 30 for an extent of 40, but -10 for
  // 120.
  if (centre) return static_cast<int>((size - extent) / 2);
  if (end) return static_cast<int>(size - extent);
  return 0;
}

}  // namespace

int LineStep(const CGlyphAtlas& atlas, float lineSpacing) {
  // Zero, negative and non-finite spacings count as single spacing.
  float spacing = std::isfinite(lineSpacing) && lineSpacing > 0.0f ? std::min(lineSpacing, kMaxLineSpacing) : 1.0f;
  // A line height of 17 at spacing 1.5 gives 25.5, rounded to 26. The minimum of 1 also keeps
  // HitTest from dividing by zero.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(atlas.GetLineHeight()) * spacing)));
}

CTextLayout LayOutText(const CGlyphAtlas& atlas, const char* text, const CTextParams* given) {
  const CTextParams params = given != nullptr ? *given : CTextParams{};
  const char* chars = text != nullptr ? text : "";
  CLineBreakRules rules{params.multiLine != 0, params.wordWrap != 0 && params.width > 0 ? static_cast<int>(params.width) : 0};
  CBrokenLines broken = BreakLines(atlas, std::string_view(chars, std::strlen(chars)), rules);

  CTextLayout layout;
  layout.lineStep = LineStep(atlas, params.lineSpacing);
  Long across = params.justify & eHorizontalBits;
  for (int width : broken.widths)
    layout.lines.push_back({Align(params.width, width, across == eCentred, across == eRight), width});
  // BreakLines ends with a line even for an empty text, so there is at least one.
  int height = static_cast<int>(layout.lines.size()) * layout.lineStep;
  layout.top = Align(params.height, height, (params.justify & eCentredVertically) != 0, (params.justify & eBottom) != 0);
  layout.cells = std::move(broken.cells);
  for (CCharCell& cell : layout.cells) cell.x += layout.lines[cell.line].left;
  layout.end = {layout.lines[broken.endLine].left + broken.endX, layout.LineTop(broken.endLine)};
  return layout;
}

CCaretPosition CTextLayout::PositionAfter(std::size_t n) const {
  // A caret after n characters stands at the left of cell n; from the last character on there is
  // no such cell.
  if (n >= cells.size()) return end;
  return {cells[n].x, LineTop(cells[n].line)};
}

Long CTextLayout::HitTest(int x, int y) const {
  if (y < top) return IFont::eAboveText;
  int line = (y - top) / lineStep;
  if (line >= static_cast<int>(lines.size())) return IFont::eBelowText;
  if (x < lines[line].left) return IFont::eLeftOfLine;
  // Cells lie in text order, line by line, left to right.
  auto first = std::lower_bound(cells.begin(), cells.end(), line, [](const CCharCell& cell, int l) { return cell.line < l; });
  // A cell without advance, such as a line feed's, spans no pixels and is never hit.
  for (auto cell = first; cell != cells.end() && cell->line == line; ++cell)
    if (x >= cell->x && x < cell->x + cell->advance) return static_cast<Long>(cell - cells.begin());
  return IFont::eRightOfLine;
}

}  // namespace Varnoth::Render
