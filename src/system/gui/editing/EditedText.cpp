#include "editing/EditedText.h"

#include <algorithm>

namespace Varnoth::Wexel {

std::string CEditedText::Selected() const {
  if (!HasSelection() || m_start >= m_text.size()) return {};
  return m_text.substr(m_start, m_end - m_start);
}

void CEditedText::Reset(const std::string& text) {
  m_text = text;
  CollapseAt(0);
}

void CEditedText::CollapseAt(std::size_t place) { m_caret = m_start = m_end = std::min(place, m_text.size()); }

void CEditedText::MoveLeft(bool extend) {
  if (m_caret == 0) return;
  if (!extend) {
    CollapseAt(m_caret - 1);
  } else if (m_caret == m_start) {
    m_start = --m_caret;
  } else if (m_caret == m_end) {
    m_end = --m_caret;
  }
}

// With the caret at both ends (an empty selection) the selection grows to the right; with the
// caret at the start of a selection it shrinks from the left.
void CEditedText::MoveRight(bool extend) {
  if (m_caret >= m_text.size()) return;
  if (!extend) {
    CollapseAt(m_caret + 1);
    return;
  }
  if (m_caret == m_end) m_end = ++m_caret;
  if (m_caret == m_start) m_start = ++m_caret;
}

void CEditedText::HoldCaretInText() {
  if (m_caret > m_text.size()) m_caret = m_text.size();
}

bool CEditedText::DeleteSelection() {
  if (!HasSelection()) return false;
  const std::size_t end = std::min(m_end, m_text.size());
  if (m_start < end) m_text.erase(m_start, end - m_start);
  CollapseAt(m_start);
  return true;
}

bool CEditedText::RemoveBeforeCaret() {
  if (m_caret == 0 || m_caret > m_text.size()) return false;
  m_text.erase(m_caret - 1, 1);
  CollapseAt(m_caret - 1);
  return true;
}

bool CEditedText::RemoveAtCaret() {
  if (m_caret >= m_text.size()) return false;
  m_text.erase(m_caret, 1);
  return true;
}

void CEditedText::Insert(const std::string& inserted) {
  HoldCaretInText();
  m_text.insert(m_caret, inserted);
  CollapseAt(m_caret + inserted.size());
}

void CEditedText::CutTo(std::size_t length) {
  if (m_text.size() <= length) return;
  m_text.resize(length);
  m_caret = std::min(m_caret, length);
  m_start = std::min(m_start, length);
  m_end = std::min(m_end, length);
}

void CEditedText::PressAt(std::size_t place) { CollapseAt(place); }

// Dragging back across the anchor first collapses the selection there; the next move extends it
// on the other side.
void CEditedText::DragTo(std::size_t place) {
  place = std::min(place, m_text.size());
  if (m_end != m_caret) {
    if (place > m_caret) {
      m_end = place;
    } else {
      m_start = m_end = m_caret;
    }
  } else if (place < m_caret) {
    m_start = place;
  } else {
    m_start = m_caret;
    m_end = place;
  }
}

}  // namespace Varnoth::Wexel
