#include "fonts/LineBreaking.h"

namespace Varnoth::Render {
namespace {

constexpr char kBlank = ' ';

// Fills the lines one character at a time; a wrap goes back to the character that starts the new line.
class CLineBreaker {
public:
  CLineBreaker(const CGlyphAtlas& atlas, std::string_view text, const CLineBreakRules& rules)
      : m_atlas(atlas), m_text(text), m_rules(rules) {}

  CBrokenLines Run() {
    std::size_t i = 0;
    while (i < m_text.size()) i = Place(i);
    m_lines.widths.push_back(m_x);
    m_lines.endX = m_x;
    m_lines.endLine = m_line;
    return std::move(m_lines);
  }

private:
  // Places character i; answers the next character to place.
  std::size_t Place(std::size_t i) {
    auto byte = static_cast<unsigned char>(m_text[i]);
    int advance = m_atlas.Glyph(byte).advance;
    if (byte == '\n' && m_rules.multiLine) {
      m_lines.cells.push_back({m_x, m_line, advance});
      return StartLine(i + 1, m_x);
    }
    if (byte != kBlank && i > m_lineStart && m_text[i - 1] == kBlank) {
      m_wordStart = i;
      m_widthBeforeWord = m_blanksX;
    }
    if (byte != kBlank && m_rules.wrapWidth > 0 && m_x + advance > m_rules.wrapWidth && i > m_lineStart) {
      // The word goes to the next line whole; a word alone on its line is cut where it crosses.
      if (m_wordStart > m_lineStart) return StartLine(m_wordStart, m_widthBeforeWord);
      return StartLine(i, m_x);
    }
    if (byte == kBlank && (i == m_lineStart || m_text[i - 1] != kBlank)) m_blanksX = m_x;
    m_lines.cells.push_back({m_x, m_line, advance});
    m_x += advance;
    return i + 1;
  }

  // Ends the current line at `width`; the next line starts with character `first`.
  std::size_t StartLine(std::size_t first, int width) {
    m_lines.widths.push_back(width);
    m_lines.cells.resize(first);
    ++m_line;
    m_x = 0;
    m_lineStart = first;
    m_wordStart = 0;
    return first;
  }

  const CGlyphAtlas& m_atlas;
  std::string_view m_text;
  CLineBreakRules m_rules;
  CBrokenLines m_lines;
  int m_x = 0;
  int m_line = 0;
  std::size_t m_lineStart = 0;
  std::size_t m_wordStart = 0;  // the last word's first character on this line; 0: none yet
  int m_blanksX = 0;            // where the last run of blanks on this line began
  int m_widthBeforeWord = 0;    // the line's width when broken before that word
};

}  // namespace

CBrokenLines BreakLines(const CGlyphAtlas& atlas, std::string_view text, const CLineBreakRules& rules) {
  return CLineBreaker(atlas, text, rules).Run();
}

}  // namespace Varnoth::Render
