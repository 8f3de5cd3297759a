#pragma once
// The strings of a text list, in list order, and the one selected (or none). The selection is an
// index with the text it had when chosen; an item shows selected exactly when its index is the
// selection, so the two never disagree.
#include <string>
#include <vector>

#include "VarnothTypes.h"

namespace Varnoth::Wexel {

class CTextListItems {
public:
  static constexpr Long kNone = -1;

  // What a removal did to the selection.
  enum class Removal { eNothing, eUnselectedItem, eSelectionShifted, eSelectedItem };

  Long Count() const { return static_cast<Long>(m_texts.size()); }
  bool Contains(Long index) const { return index >= 0 && index < Count(); }
  // The item's text; empty for an index outside the list.
  const std::string& Text(Long index) const;
  bool IsSelected(Long index) const { return index != kNone && index == m_selected; }
  Long Selected() const { return m_selected; }
  const std::string& SelectedText() const { return m_selectedText; }
  // The first item of that text (exact comparison), or kNone.
  Long Find(const std::string& text) const;

  void Add(const std::string& text) { m_texts.push_back(text); }
  // Takes the item out; the items behind it move up one place, the selection with them. A removed
  // selected item leaves the first item selected when `alwaysSelected` and items remain, else none.
  Removal Remove(Long index, bool alwaysSelected);
  // Empties the list and the selection.
  void Clear();
  // Selects the item, or nothing for an index outside the list.
  void Select(Long index);
  void SelectNone();
  // Takes a selection as stored (a list read from a file), items or not.
  void Assume(Long index, const std::string& text);

private:
  std::vector<std::string> m_texts;
  Long m_selected = kNone;
  std::string m_selectedText;
};

// The first item a window of `rows` rows starts at so that `item` shows: the window as it is when
// the item already shows in it, else the item on top, as far as the end of the list allows.
Long FirstItemShowing(Long item, Long first, Long rows, Long count);

}  // namespace Varnoth::Wexel
