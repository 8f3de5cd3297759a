#pragma once
// A line of edited text with its caret and its selection, the half-open range [start, end) of
// character indexes. Keyboard editing keeps start <= end and leaves the caret at one of the two
// ends; an empty selection has start == end.
#include <cstddef>
#include <string>

namespace Varnoth::Wexel {

class CEditedText {
public:
  const std::string& Text() const { return m_text; }
  std::size_t Length() const { return m_text.size(); }
  std::size_t Caret() const { return m_caret; }
  std::size_t Start() const { return m_start; }
  std::size_t End() const { return m_end; }
  bool HasSelection() const { return m_start != m_end; }
  std::string Selected() const;

  // A new text, caret and selection at its beginning.
  void Reset(const std::string& text);
  // Caret, start and end all at `place`, held to the text.
  void CollapseAt(std::size_t place);
  // The arrows: without `extend` the caret moves and the selection follows it; with it the end of
  // the selection that holds the caret moves with the caret.
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  // A caret left beyond the text (a shorter text written from outside) comes back to its end.
  void HoldCaretInText();

  // Removes the selected characters; the caret and the end go to the start. False when empty.
  bool DeleteSelection();
  // Backspace and Delete without a selection; false at the edge of the text.
  bool RemoveBeforeCaret();
  bool RemoveAtCaret();
  // `inserted` at the caret; caret and selection after it.
  void Insert(const std::string& inserted);
  // Longer text is cut to `length` characters; caret and selection lowered to it when above.
  void CutTo(std::size_t length);

  // A press at `place` anchors the caret there; a drag to `place` selects from the anchor.
  void PressAt(std::size_t place);
  void DragTo(std::size_t place);

private:
  std::string m_text;
  std::size_t m_caret = 0;
  std::size_t m_start = 0;
  std::size_t m_end = 0;
};

}  // namespace Varnoth::Wexel
