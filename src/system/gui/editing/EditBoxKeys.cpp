// The edit box's keyboard: editing keys on key down, characters on character entry.
#include "editing/EditBoxEventProcessor.h"

#include <algorithm>

#include "Wexel/GUIWorld.h"

namespace Varnoth::Wexel {

namespace {

// Windows key codes.
enum Key : Long { eShiftKey = 16, eEndKey = 35, eHomeKey = 36, eLeftKey = 37, eRightKey = 39, eDeleteKey = 46 };
// Characters: the window layer turns Ctrl+letter into 1 to 26.
enum Character : unsigned char { eCopy = 3, eBackspace = 8, ePaste = 22, eCut = 24, eLastControl = 26 };

bool ReadCharField(Voxadel::IGrob* message, Long& value) {
  return message != nullptr && message->GetProperty("cChar", value);
}

// Acute accent, diaeresis, grave accent, circumflex and tilde: typed once they wait for the next.
bool IsAccent(unsigned char c) { return c == 0xB4 || c == 0xA8 || c == 0x60 || c == 0x5E || c == 0x7E; }

}  // namespace

void CEditBoxEventProcessor::OnKeyDown(Voxadel::IGrob* message) {
  Long code = 0;
  if (m_dragging || !ReadCharField(message, code)) return;
  switch (code) {
    case eShiftKey: m_shiftHeld = true; break;
    case eEndKey: m_edit.CollapseAt(m_edit.Length()); break;
    case eHomeKey: m_edit.CollapseAt(0); break;
    case eLeftKey: m_edit.MoveLeft(m_shiftHeld); break;
    case eRightKey: m_edit.MoveRight(m_shiftHeld); break;
    case eDeleteKey: DeleteAtCaret(); break;
    default: break;
  }
  Refresh();
}

void CEditBoxEventProcessor::OnKeyUp(Voxadel::IGrob* message) {
  Long code = 0;
  if (m_dragging || !ReadCharField(message, code)) return;
  if (code == eShiftKey) m_shiftHeld = false;
}

void CEditBoxEventProcessor::OnKillFocus(Voxadel::IGrob* message) {
  m_shiftHeld = false;
  CEventProcessor::OnKillFocus(message);
}

// The character is the low byte: one above 127 arrives negative.
void CEditBoxEventProcessor::OnCharEntry(Voxadel::IGrob* message) {
  Long code = 0;
  if (m_dragging || !ReadCharField(message, code)) return;
  const auto c = static_cast<unsigned char>(code & 0xFF);
  m_edit.HoldCaretInText();
  if (ApplyCharacter(c)) CloseEdit();
}

bool CEditBoxEventProcessor::ApplyCharacter(unsigned char c) {
  switch (c) {
    case eCopy:
      if (m_edit.HasSelection()) SetClipBoardText(m_edit.Selected());
      return true;
    case eCut:
      if (m_edit.HasSelection()) {
        SetClipBoardText(m_edit.Selected());
        DeleteSelection();
      }
      return true;
    case ePaste:
      DeleteSelection();
      m_edit.Insert(GetClipBoardText());
      NotifyChange();
      return true;
    case eBackspace:
      if (m_edit.HasSelection()) {
        DeleteSelection();
      } else if (m_edit.RemoveBeforeCaret()) {
        NotifyChange();
      }
      return true;
    default: break;
  }
  // The other control characters are ignored, and so is a NUL: the text property cannot hold it.
  if (c <= eLastControl) return false;
  if (IsAccent(c)) {
    s_deadKeyPending = !s_deadKeyPending;
    if (s_deadKeyPending) return false;
  } else {
    s_deadKeyPending = false;
  }
  InsertCharacter(c);
  return true;
}

void CEditBoxEventProcessor::InsertCharacter(unsigned char c) {
  DeleteSelection();
  const std::string inserted(1, static_cast<char>(c));
  if (CTextMeasure measure(m_parts.Text()); measure.Valid()) measure.Present(inserted);
  m_edit.Insert(inserted);
  NotifyChange();
}

// After every edit: the text cut to the maximum length, written, shown, and announced.
void CEditBoxEventProcessor::CloseEdit() {
  m_edit.CutTo(static_cast<std::size_t>(std::max(m_maxLength, Long{0})));
  WriteText();
  Refresh();
  NotifyChange();
}

void CEditBoxEventProcessor::DeleteSelection() {
  if (!m_edit.DeleteSelection()) return;
  Refresh();
  WriteText();
  NotifyChange();
}

// Deleting the character at the caret is not announced.
void CEditBoxEventProcessor::DeleteAtCaret() {
  if (m_edit.HasSelection()) {
    DeleteSelection();
  } else if (m_edit.RemoveAtCaret()) {
    WriteText();
  }
}

}  // namespace Varnoth::Wexel
