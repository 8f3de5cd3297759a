// The strings of a text list and its selection.
#include "lists/TextListItems.h"

#include <algorithm>

#include "ClampedCast.h"

namespace Varnoth::Wexel {

// Keeps the strings in a vector and the selection as an index with a copy of its text. Select and
// SelectNone set both together, while Remove shifts only the index when an earlier item goes.
// Assume takes a stored pair without checking it against the strings.
const std::string& CTextListItems::Text(Long index) const {
  static const std::string kEmpty;
  return Contains(index) ? m_texts[static_cast<size_t>(index)] : kEmpty;
}

Long CTextListItems::Find(const std::string& text) const {
  const auto found = std::find(m_texts.begin(), m_texts.end(), text);
  return found != m_texts.end() ? static_cast<Long>(found - m_texts.begin()) : kNone;
}

CTextListItems::Removal CTextListItems::Remove(Long index, bool alwaysSelected) {
  if (!Contains(index)) return Removal::eNothing;
  m_texts.erase(m_texts.begin() + index);
  if (index != m_selected) {
    if (m_selected == kNone || index > m_selected) return Removal::eUnselectedItem;
    // With item 4 selected, removing item 1 makes the selection 3; its text is unchanged.
    --m_selected;
    return Removal::eSelectionShifted;
  }
  if (alwaysSelected && !m_texts.empty()) {
    Select(0);
  } else {
    SelectNone();
  }
  return Removal::eSelectedItem;
}

void CTextListItems::Clear() {
  m_texts.clear();
  SelectNone();
}

void CTextListItems::Select(Long index) {
  if (!Contains(index)) return;
  m_selected = index;
  m_selectedText = m_texts[static_cast<size_t>(index)];
}

void CTextListItems::SelectNone() {
  m_selected = kNone;
  m_selectedText.clear();
}

void CTextListItems::Assume(Long index, const std::string& text) {
  m_selected = index < 0 ? kNone : index;
  m_selectedText = text;
}

// The window's first item and its rows may be anything a script wrote: the sums are made wide.
Long FirstItemShowing(Long item, Long first, Long rows, Long count) {
  if (item >= first && item < Int64{first} + rows) return first;
  // With 20 items and 5 rows, item 18 gives min(18, 15) = 15, so the last window stays full. The
  // max holds the start at 0 when there are more rows than items.
  return std::max(Long{0}, std::min(item, ClampedCast<Long>(Int64{count} - rows)));
}

}  // namespace Varnoth::Wexel
