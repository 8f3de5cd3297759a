#pragma once
// The model of one text view: coloured runs, caret and selection, lines and the scroll position.
// Positions count characters, which are bytes of the code page.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ToolWindows.h"
#include "RichText.h"

namespace Varnoth::Platform {

// A stretch of one style as the desktop shows it, characters outside the code page included.
struct DisplayPiece {
  ToolColor color;
  bool bold = false;
  std::u32string text;
  bool operator==(const DisplayPiece&) const = default;
};

// One edit: `erased` characters at `start` were replaced by `inserted` characters.
struct TextChange {
  std::size_t start = 0;
  std::size_t erased = 0;
  std::size_t inserted = 0;
};

class CToolTextModel {
public:
  explicit CToolTextModel(const ToolTextViewStyle& style) : m_style(style) {}

  const ToolTextViewStyle& GetStyle() const { return m_style; }

  // ---- Content ----
  std::string GetText() const;
  std::size_t GetLength() const { return m_length; }
  const std::vector<ToolTextRun>& GetRuns() const { return m_runs; }
  // What the desktop shows of [start, end), piece by piece.
  std::vector<DisplayPiece> GetDisplayPieces(std::size_t start, std::size_t end) const;

  // One plain run; the caret goes to the end.
  TextChange Replace(const std::string& text);
  TextChange Append(const ToolTextRun& run);
  TextChange Append(const RichTextContent& content);
  // Replaces [start, end) with `text` in the style of the character before `start`. Marks behave as
  // the desktop's do: one inside the range or at its end moves past the new text.
  TextChange Edit(std::size_t start, std::size_t end, const std::string& text);
  // Types at the caret, replacing the selection, as the keyboard would; nothing in a read-only view.
  std::optional<TextChange> TypeAtCaret(const std::string& text);
  // The view's own handling of a key (no owner involved).
  std::optional<TextChange> HandleKey(ToolKey key);

  // ---- Caret and selection ----
  std::size_t GetCaret() const { return m_caret; }
  std::size_t GetAnchor() const { return m_anchor; }
  // Clamped to the text; the caret is `caret`, the selection runs between the two.
  void SetSelection(std::size_t anchor, std::size_t caret);
  std::string GetSelectedText() const;

  // ---- Lines and scrolling ----
  int GetLineCount() const { return m_lineBreaks + 1; }
  int GetLineOf(std::size_t position) const;
  std::size_t GetLineStart(int line) const;
  int GetFirstVisibleLine() const { return m_firstLine; }
  int GetVisibleLineCount() const;
  void SetViewHeight(int pixels);
  void SetTextFont(const std::string& face, int points);
  const std::string& GetTextFace() const { return m_textFace; }
  int GetTextPoints() const { return m_textPoints; }
  // The height of one line in pixels: the text font's size at 96 dots per inch, plus its leading.
  int GetLineHeight() const;
  void ScrollToLine(int firstLine);
  bool IsScrolledToEnd() const { return m_firstLine >= LastFirstLine(); }
  void ScrollToEnd() { m_firstLine = LastFirstLine(); }
  void ScrollCaretIntoView();

private:
  std::string OneLineOnly(const std::string& text) const;
  std::pair<std::size_t, std::size_t> LocateRun(std::size_t position) const;
  void Insert(std::size_t position, const std::string& text, const ToolTextRun& style);
  void MergeNeighbours(std::size_t index);
  void Erase(std::size_t start, std::size_t end);
  void MoveMarks(const TextChange& change);
  void ShiftWideChars(const TextChange& change);
  void MoveCaretByLine(int delta);
  int LastFirstLine() const;
  void ClampScroll() { ScrollToLine(m_firstLine); }

  ToolTextViewStyle m_style;
  std::vector<ToolTextRun> m_runs;  // never an empty run
  std::size_t m_length = 0;
  int m_lineBreaks = 0;
  std::map<std::size_t, char32_t> m_wideChars;
  std::size_t m_caret = 0;
  std::size_t m_anchor = 0;
  int m_firstLine = 0;
  int m_viewHeight = 0;
  std::string m_textFace;
  int m_textPoints = 10;
};

}  // namespace Varnoth::Platform
