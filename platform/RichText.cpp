/*
 * Turns a rich-text fragment into runs of code page bytes, plus a list of characters that the code
 * page lacks. One pass reads the source: braces push and pop group states, a backslash leads to a
 * symbol or a control word, and other characters are text. Literal and escaped characters alike
 * end in Character(), which decides whether a byte is fallback to drop, part of the colour table,
 * hidden, or shown.
 */
#include "RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/CodePage.h"

namespace Varnoth::Platform {

namespace {

// Parameters beyond this many digits are cut; no word of the subset needs more.
constexpr int kMaxParameterDigits = 10;
// Longer words are still read to their end but stored cut, so they match no known word.
constexpr std::size_t kMaxWordLength = 32;

// What a brace group inherits from its parent and gives up again at its closing brace.
struct GroupState {
  int colorIndex = 0;
  int fallbackLength = 1;  // "\ucN": characters that follow "\uN" for readers without Unicode
  bool skipsText = false;  // a destination whose text is not shown (font table, "\*" groups)
  bool isColorTable = false;
};

class CRichTextParser {
public:
  CRichTextParser(const char* fragment, ToolColor color, bool bold) : m_next(fragment), m_color(color), m_bold(bold) {
    // The outermost state, for text outside all braces. It is never popped, so Group() has an
    // element to return.
    m_groups.emplace_back();
  }

  RichTextContent Parse() {
    while (*m_next != '\0') {
      char c = *m_next++;
      if (c == '{') {
        GroupState inner = Group();  // a group starts with its parent's state
        m_groups.push_back(inner);
        // Fallback characters do not reach across a group's edge, so a brace ends the count.
        m_fallbackLeft = 0;
      } else if (c == '}') {
        // A surplus closing brace is ignored.
        if (m_groups.size() > 1) m_groups.pop_back();
        m_fallbackLeft = 0;
      } else if (c == '\\') {
        Control();
      } else if (c != '\r' && c != '\n') {  // raw line breaks are layout of the source only
        Character(static_cast<unsigned char>(c));
      }
    }
    return std::move(m_content);
  }

private:
  GroupState& Group() { return m_groups.back(); }

  void Control() {
    if (!std::isalpha(static_cast<unsigned char>(*m_next))) {
      Symbol();
      return;
    }
    std::string word;
    while (std::isalpha(static_cast<unsigned char>(*m_next))) {
      if (word.size() < kMaxWordLength) word += *m_next;
      ++m_next;
    }
    std::optional<long long> parameter = Parameter();
    if (*m_next == ' ') ++m_next;  // the space ends the word and is not text
    Word(word, parameter);
  }

  // Reads the optional number after a control word. A minus counts only with a digit behind it;
  // otherwise it stays in the source as text. Digits past the limit are consumed without being
  // added, and ten digits fit a long long with room to spare.
  std::optional<long long> Parameter() {
    bool negative = *m_next == '-' && std::isdigit(static_cast<unsigned char>(m_next[1]));
    if (negative) ++m_next;
    if (!std::isdigit(static_cast<unsigned char>(*m_next))) return std::nullopt;
    long long value = 0;
    for (int digits = 0; std::isdigit(static_cast<unsigned char>(*m_next)); ++m_next, ++digits) {
      if (digits < kMaxParameterDigits) value = value * 10 + (*m_next - '0');
    }
    return negative ? -value : value;
  }

  void Symbol() {
    char c = *m_next;
    // A lone backslash at the end: stepping on would pass the terminator.
    if (c == '\0') return;
    ++m_next;
    switch (c) {
      case '\\':
      case '{':
      case '}': Character(static_cast<unsigned char>(c)); break;
      case '\'': HexCharacter(); break;
      case '~': Character(0xA0); break;
      case '_': Character('-'); break;
      case '*': Group().skipsText = true; break;
      default: break;
    }
  }

  // Two hexadecimal digits give one code page byte: "\'e9" is 14 * 16 + 9 = 233. At a character
  // that is no such digit nothing is added, and that character is read next as ordinary input.
  void HexCharacter() {
    int value = 0;
    for (int i = 0; i < 2; ++i) {
      if (!std::isxdigit(static_cast<unsigned char>(*m_next))) return;
      char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(*m_next++)));
      value = value * 16 + (std::isdigit(static_cast<unsigned char>(digit)) ? digit - '0' : digit - 'a' + 10);
    }
    Character(static_cast<unsigned char>(value));
  }

  void Word(std::string_view word, std::optional<long long> parameter) {
    long long value = parameter.value_or(0);
    if (word == "colortbl") {
      Group().isColorTable = true;
    } else if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict") {
      Group().skipsText = true;
    } else if (word == "red" || word == "green" || word == "blue") {
      ColorComponent(word, value);
    } else if (word == "cf") {
      Group().colorIndex = static_cast<int>(std::clamp<long long>(value, 0, 0x7FFFFFFF));
    } else if (word == "uc") {
      Group().fallbackLength = static_cast<int>(std::clamp<long long>(value, 0, 16));
    } else if (word == "u" && parameter) {
      Unicode(value);
    }
  }

  void ColorComponent(std::string_view word, long long value) {
    if (!Group().isColorTable) return;
    auto component = static_cast<std::uint8_t>(std::clamp<long long>(value, 0, 255));
    // The entry comes into being with its first component, so a table entry without any stays
    // empty.
    ToolColor& entry = m_pendingEntry ? *m_pendingEntry : m_pendingEntry.emplace();
    (word == "red" ? entry.red : word == "green" ? entry.green : entry.blue) = component;
  }

  // "\uN" counts N as a signed 16-bit number; the fallback characters after it are dropped.
  void Unicode(long long value) {
    // -3913 stands for 65536 - 3913 = 61623, which is U+F0B7.
    if (value < 0) value += 0x10000;
    auto codePoint = static_cast<char32_t>(std::clamp<long long>(value, 0, 0xFFFF));
    unsigned char byte = 0;
    if (UnicodeToCodePage(codePoint, byte)) {
      Character(byte);
    } else {
      if (!Showing()) return;
      // The position must be noted before Character() advances m_length.
      m_content.wideChars.push_back({m_length, codePoint});
      Character('?');
    }
    m_fallbackLeft = Group().fallbackLength;
  }

  // One hidden group anywhere in the nesting hides everything within it.
  bool Showing() const {
    for (const GroupState& group : m_groups) {
      if (group.skipsText || group.isColorTable) return false;
    }
    return true;
  }

  void Character(unsigned char byte) {
    // Comes before the other tests, so an escape that yields a character uses up one fallback
    // place just as a plain one does.
    if (m_fallbackLeft > 0) {
      --m_fallbackLeft;
      return;
    }
    if (Group().isColorTable) {
      // Each semicolon closes an entry. In "{\colortbl;\red255\green0\blue0;}" the first one
      // stores an empty entry 0 and the second stores red as entry 1, which "\cf1" then selects.
      if (byte == ';') m_colorTable.push_back(std::exchange(m_pendingEntry, std::nullopt));
      return;
    }
    if (!Showing()) return;
    ToolColor color = CurrentColor();
    std::vector<ToolTextRun>& runs = m_content.runs;
    // A new run starts only when the style changes, so neighbouring characters of one style share
    // a run.
    if (runs.empty() || runs.back().color != color || runs.back().bold != m_bold) runs.push_back({"", color, m_bold});
    runs.back().text += static_cast<char>(byte);
    ++m_length;
  }

  // An empty table entry, or an index past the table, means the run's own colour.
  ToolColor CurrentColor() const {
    std::size_t index = static_cast<std::size_t>(m_groups.back().colorIndex);
    if (index < m_colorTable.size() && m_colorTable[index]) return *m_colorTable[index];
    return m_color;
  }

  const char* m_next;
  ToolColor m_color;
  bool m_bold;
  std::vector<GroupState> m_groups;
  std::vector<std::optional<ToolColor>> m_colorTable;
  std::optional<ToolColor> m_pendingEntry;
  int m_fallbackLeft = 0;
  // Bytes shown so far over all runs; wide character positions are counted in it.
  std::size_t m_length = 0;
  RichTextContent m_content;
};

}  // namespace

// A null fragment gives empty content.
RichTextContent ParseRichText(const char* fragment, ToolColor color, bool bold) {
  return CRichTextParser(fragment != nullptr ? fragment : "", color, bold).Parse();
}

}  // namespace Varnoth::Platform
