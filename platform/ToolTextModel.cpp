/*
 * Stores text as styled runs and keeps everything that refers to positions in step with it. Insert
 * and Erase maintain the runs, the length and the count of line breaks; they leave the caret,
 * anchor, wide characters and scroll position to their callers. Edit updates those from a
 * TextChange, which it also returns so that a view can repeat the edit. LocateRun turns a position
 * into a run, counting back from m_length, so the length must match the runs whenever it is
 * called.
 */
#include "ToolTextModel.h"

#include <algorithm>

#include "Platform/CodePage.h"

namespace Varnoth::Platform {

namespace {

const ToolTextRun kPlainStyle{};

bool SameStyle(const ToolTextRun& a, const ToolTextRun& b) { return a.color == b.color && a.bold == b.bold; }

int CountLineBreaks(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

std::string CToolTextModel::GetText() const {
  std::string text;
  text.reserve(m_length);
  for (const ToolTextRun& run : m_runs) text += run.text;
  return text;
}

std::vector<DisplayPiece> CToolTextModel::GetDisplayPieces(std::size_t start, std::size_t end) const {
  end = std::min(end, m_length);
  std::vector<DisplayPiece> pieces;
  if (start >= end) return pieces;
  // LocateRun looks at the character before a position, so start + 1 asks for the one at `start`.
  // With runs "ab" and "cd", start 2 asks for 3 and gets the second run, which begins at 2.
  auto [index, runStart] = LocateRun(start + 1);
  for (std::size_t position = start; position < end; ++index) {
    const ToolTextRun& run = m_runs[index];
    std::size_t pieceEnd = std::min(end, runStart + run.text.size());
    DisplayPiece piece{run.color, run.bold, {}};
    for (; position < pieceEnd; ++position) {
      // A wide character takes up one byte in its run; the map holds what to show in place of that
      // byte.
      auto wide = m_wideChars.find(position);
      piece.text += wide != m_wideChars.end()
                        ? wide->second
                        : CodePageToUnicode(static_cast<unsigned char>(run.text[position - runStart]));
    }
    pieces.push_back(std::move(piece));
    runStart += run.text.size();
  }
  return pieces;
}

TextChange CToolTextModel::Replace(const std::string& text) {
  // Records the old length as erased before the lines below reset it.
  TextChange change{0, m_length, 0};
  m_runs.clear();
  m_wideChars.clear();
  m_length = 0;
  m_lineBreaks = 0;
  Insert(0, OneLineOnly(text), kPlainStyle);
  change.inserted = m_length;
  m_caret = m_anchor = m_length;
  ClampScroll();
  return change;
}

TextChange CToolTextModel::Append(const ToolTextRun& run) {
  RichTextContent content;
  content.runs.push_back(run);
  return Append(content);
}

TextChange CToolTextModel::Append(const RichTextContent& content) {
  TextChange change{m_length, 0, 0};
  for (const ToolTextRun& run : content.runs) {
    std::string text = OneLineOnly(run.text);
    Insert(m_length, text, run);
    change.inserted += text.size();
    if (text.size() != run.text.size()) break;  // a single-line view keeps the first line only
  }
  for (const WideChar& wide : content.wideChars) {
    // Wide positions count from the start of `content`: position 3 appended to 10 characters is
    // stored at 13. Those past a cut-off first line are dropped.
    if (wide.position < change.inserted) m_wideChars[change.start + wide.position] = wide.codePoint;
  }
  // A caret or anchor at the old end follows to the new end; one further up stays.
  MoveMarks(change);
  return change;
}

TextChange CToolTextModel::Edit(std::size_t start, std::size_t end, const std::string& text) {
  // Clamping the end first and the start against it turns a reversed or out-of-range request into
  // an empty range within the text.
  end = std::min(end, m_length);
  start = std::min(start, end);
  // Copied before Erase, which may remove the run that supplies the style.
  ToolTextRun style = m_runs.empty() ? kPlainStyle : m_runs[LocateRun(start).first];
  style.text.clear();
  std::string inserted = OneLineOnly(text);
  TextChange change{start, end - start, inserted.size()};
  Erase(start, end);
  Insert(start, inserted, style);
  MoveMarks(change);
  ShiftWideChars(change);
  // Deleted lines can leave the first visible line beyond the last one allowed.
  ClampScroll();
  return change;
}

std::optional<TextChange> CToolTextModel::TypeAtCaret(const std::string& text) {
  if (m_style.readOnly) return std::nullopt;
  // The caret may stand on either side of the anchor. Edit moves both behind the new text, so the
  // selection ends up collapsed.
  TextChange change = Edit(std::min(m_caret, m_anchor), std::max(m_caret, m_anchor), text);
  ScrollCaretIntoView();
  if (change.erased == 0 && change.inserted == 0) return std::nullopt;
  return change;
}

std::optional<TextChange> CToolTextModel::HandleKey(ToolKey key) {
  // In a read-only multi-line view the arrows still move the caret, while TypeAtCaret turns Return
  // and Tab down.
  if (!m_style.multiLine) return std::nullopt;
  switch (key) {
    case ToolKey::Return: return TypeAtCaret("\n");
    case ToolKey::Tab: return TypeAtCaret("\t");
    case ToolKey::Up: MoveCaretByLine(-1); return std::nullopt;
    case ToolKey::Down: MoveCaretByLine(1); return std::nullopt;
    case ToolKey::Other: return std::nullopt;
  }
  return std::nullopt;
}

void CToolTextModel::SetSelection(std::size_t anchor, std::size_t caret) {
  m_anchor = std::min(anchor, m_length);
  m_caret = std::min(caret, m_length);
}

std::string CToolTextModel::GetSelectedText() const {
  std::size_t start = std::min(m_caret, m_anchor);
  return GetText().substr(start, std::max(m_caret, m_anchor) - start);
}

int CToolTextModel::GetLineOf(std::size_t position) const {
  position = std::min(position, m_length);
  int line = 0;
  std::size_t runStart = 0;
  for (const ToolTextRun& run : m_runs) {
    if (runStart >= position) break;
    std::size_t count = std::min(run.text.size(), position - runStart);
    line += CountLineBreaks(std::string_view(run.text).substr(0, count));
    runStart += run.text.size();
  }
  return line;
}

std::size_t CToolTextModel::GetLineStart(int line) const {
  if (line <= 0) return 0;
  std::size_t runStart = 0;
  for (const ToolTextRun& run : m_runs) {
    for (std::size_t i = 0; i < run.text.size(); ++i) {
      if (run.text[i] == '\n' && --line == 0) return runStart + i + 1;
    }
    runStart += run.text.size();
  }
  return m_length;
}

// Counts whole lines: 100 pixels at the default 10 points, 16 pixels a line, show 6. The minimum
// of 1 keeps scrolling defined before a height is set.
int CToolTextModel::GetVisibleLineCount() const { return std::max(1, m_viewHeight / GetLineHeight()); }

void CToolTextModel::SetViewHeight(int pixels) {
  m_viewHeight = std::max(0, pixels);
  ClampScroll();
}

void CToolTextModel::SetTextFont(const std::string& face, int points) {
  m_textFace = face;
  m_textPoints = std::max(1, points);
  ClampScroll();
}

// Points at 96 dots per inch, times 1.2 for the line's leading, rounded up.
int CToolTextModel::GetLineHeight() const { return (m_textPoints * 16 + 9) / 10; }

void CToolTextModel::ScrollToLine(int firstLine) { m_firstLine = std::clamp(firstLine, 0, LastFirstLine()); }

void CToolTextModel::ScrollCaretIntoView() {
  int line = GetLineOf(m_caret);
  if (line < m_firstLine) {
    ScrollToLine(line);
  } else if (line >= m_firstLine + GetVisibleLineCount()) {
    ScrollToLine(line - GetVisibleLineCount() + 1);
  }
}

std::string CToolTextModel::OneLineOnly(const std::string& text) const {
  if (m_style.multiLine) return text;
  // Without a break the search gives npos, and substr keeps the whole text.
  return text.substr(0, text.find_first_of("\r\n"));
}

// The run that holds the character before `position` (the first run at 0), and where it starts.
// Searched from the end, where a log grows.
std::pair<std::size_t, std::size_t> CToolTextModel::LocateRun(std::size_t position) const {
  std::size_t end = m_length;
  for (std::size_t i = m_runs.size(); i-- > 0;) {
    std::size_t start = end - m_runs[i].text.size();
    // At a boundary the earlier run wins: with "ab" and "cd", position 2 gives the first run.
    // Typing there therefore continues the style before it.
    if (start < position || i == 0) return {i, start};
    end = start;
  }
  return {0, 0};
}

void CToolTextModel::Insert(std::size_t position, const std::string& text, const ToolTextRun& style) {
  if (text.empty()) return;
  ToolTextRun piece{text, style.color, style.bold};
  // Has to come before m_length grows, because LocateRun measures from the end.
  auto [index, runStart] = LocateRun(position);
  m_length += text.size();
  m_lineBreaks += CountLineBreaks(text);
  if (m_runs.empty()) {
    m_runs.push_back(std::move(piece));
    return;
  }
  ToolTextRun& run = m_runs[index];
  std::size_t offset = position - runStart;
  if (SameStyle(run, style)) {
    run.text.insert(offset, text);
  } else if (offset == 0) {
    // Only the first run can have offset 0, since LocateRun otherwise picks a run that starts
    // before `position`.
    m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(index), std::move(piece));
  } else {
    // Another style splits the run: "X" at offset 2 of "abcd" leaves "ab", "X" and "cd". At the
    // run's end the tail is empty and is not stored, and the piece may then join a following run
    // of its own style.
    ToolTextRun tail{run.text.substr(offset), run.color, run.bold};
    run.text.resize(offset);
    auto next = m_runs.begin() + static_cast<std::ptrdiff_t>(index) + 1;
    if (!tail.text.empty()) next = m_runs.insert(next, std::move(tail));
    m_runs.insert(next, std::move(piece));
    MergeNeighbours(index + 1);
  }
}

void CToolTextModel::Erase(std::size_t start, std::size_t end) {
  if (start >= end) return;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < m_runs.size() && runStart < end;) {
    std::string& text = m_runs[i].text;
    // Taken before the cut, so runStart and runEnd stay in the old text's positions, as `start`
    // and `end` are.
    std::size_t runEnd = runStart + text.size();
    std::size_t from = std::max(start, runStart);
    std::size_t to = std::min(end, runEnd);
    if (from < to) {
      m_lineBreaks -= CountLineBreaks(std::string_view(text).substr(from - runStart, to - from));
      text.erase(from - runStart, to - from);
    }
    runStart = runEnd;
    if (text.empty()) {
      // The next run slides into index i, so i must not advance.
      m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  m_length -= end - start;
  if (!m_runs.empty()) MergeNeighbours(LocateRun(start).first);  // the runs around the gap may match
}

// Joins the run at `index` with its neighbours of the same style, so runs stay maximal.
void CToolTextModel::MergeNeighbours(std::size_t index) {
  // The following run is joined first, because that leaves `index` valid for the second check.
  if (index + 1 < m_runs.size() && SameStyle(m_runs[index], m_runs[index + 1])) {
    m_runs[index].text += m_runs[index + 1].text;
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(index) + 1);
  }
  if (index > 0 && index < m_runs.size() && SameStyle(m_runs[index - 1], m_runs[index])) {
    m_runs[index - 1].text += m_runs[index].text;
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void CToolTextModel::MoveMarks(const TextChange& change) {
  for (std::size_t* mark : {&m_caret, &m_anchor}) {
    // A mark inside the erased range is first lifted to its end. With 3 characters at 2 replaced
    // by 1, marks 4 and 5 both become 3, mark 7 becomes 5 and mark 1 stays.
    if (*mark >= change.start) *mark = std::max(*mark, change.start + change.erased) - change.erased + change.inserted;
  }
}

void CToolTextModel::ShiftWideChars(const TextChange& change) {
  auto first = m_wideChars.lower_bound(change.start);
  std::map<std::size_t, char32_t> moved;
  // Entries in the erased range are dropped and later ones are shifted: with 3 characters at 2
  // replaced by 1, key 3 goes and key 5 becomes 3. A separate map keeps new keys from meeting old
  // ones.
  for (auto it = m_wideChars.lower_bound(change.start + change.erased); it != m_wideChars.end(); ++it) {
    moved.emplace(it->first - change.erased + change.inserted, it->second);
  }
  m_wideChars.erase(first, m_wideChars.end());
  m_wideChars.merge(moved);
}

void CToolTextModel::MoveCaretByLine(int delta) {
  int line = GetLineOf(m_caret);
  int target = line + delta;
  if (target >= 0 && target < GetLineCount()) {
    std::size_t column = m_caret - GetLineStart(line);
    // The end lies before the target line's break. In "abcd\nxy\nz", moving down from position 3
    // aims at 5 + 3 = 8 but stops at 7, behind "xy".
    std::size_t targetEnd = target + 1 < GetLineCount() ? GetLineStart(target + 1) - 1 : m_length;
    m_caret = std::min(GetLineStart(target) + column, targetEnd);
  }
  // Reached on the first and last line too, where the caret stays but the selection still
  // collapses.
  m_anchor = m_caret;
  ScrollCaretIntoView();
}

// 20 lines with 6 visible give 14; a text that fits gives 0, which keeps the range in ScrollToLine
// valid.
int CToolTextModel::LastFirstLine() const { return std::max(0, GetLineCount() - GetVisibleLineCount()); }

}  // namespace Varnoth::Platform
