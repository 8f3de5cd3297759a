// The text list: its properties, messages, selection and scrolling.
#include "lists/TextListEventProcessor.h"

#include "ClampedCast.h"
#include "Math/Point.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// Turns messages, row presses and property writes into changes of the strings in m_items, of the
// selection and of the window of items shown. Most state is both a property of the grob and a
// cached member: a method writes the property, and the notification, coming through Notify to
// OnPropertyWritten, refreshes the member. The first item and the scroll bar's value follow each
// other, with m_scrollUpdate stopping the bar's answer from coming back as a move. Changes to what
// is shown set m_dirty and leave the rows to a later paint. The property handles must be in place
// before Init, which reads and writes through them.
constexpr const char* kScrollBar = "VerticalScrollBar";

// In the order of the Message enumeration from eScrollBarMoveMsg on; a new message needs its name
// at the matching place here.
constexpr const char* kMessageNames[] = {"ScrollBarMove",    "StartMoveMsg", "EndMoveMsg",     "AddItemMsg",
                                         "RemoveItemMsg",    "ClearTextListMsg", "ItemPressed", "ItemReleased",
                                         "ItemDblClicked",   "SelectItemMsg"};
// Init indexes this by the Event enumeration, so both must keep the same order.
constexpr const char* kEventNames[] = {"geSelectionChanged", "geItemDblClicked"};

// In the order of the Property enumeration, with the defaults the list starts with.
enum class Kind { eText, eFlag, eNumber };
// One entry serves the handle lookup, the adding of the property and the fallback in ReadLong.
struct PropertySpec {
  const char* name;
  Kind kind;
  // Counts for numbers, and for flags as zero or nonzero.
  Long value;
  const char* text;
};
// Indexed by Property up to ePropertyCount, so an entry added in only one of the two places shifts
// the handles or runs past the end.
constexpr PropertySpec kProperties[] = {
    {"TextListData.sCheckTextGrob", Kind::eText, 0, "Dat/GUI/Grobs/Instances/CheckText.grob.qxx"},
    {"TextListData.bAlwaysSelected", Kind::eFlag, 0, nullptr},
    {"TextListData.iNumShowItems", Kind::eNumber, 5, nullptr},
    {"TextListData.iFirstItem", Kind::eNumber, 0, nullptr},
    {"TextListData.iSelectedItem", Kind::eNumber, CTextListItems::kNone, nullptr},
    {"TextListData.sSelectedItemText", Kind::eText, 0, ""},
    {"TextListData.iTextSize", Kind::eNumber, 10, nullptr},
    {"TextListData.iTextHeight", Kind::eNumber, 17, nullptr},
    {"TextListData.iTextWidth", Kind::eNumber, 100, nullptr},
    {"TextListData.bUseDblClick", Kind::eFlag, 1, nullptr}};
// The limits, kept for the properties' editors; nothing holds a write to them.
constexpr ULong kMaxTextLength = 256;
constexpr Long kMinLong = 0;
constexpr Long kMaxLong = 100;

// The scroll bar's value is a sum of float steps: one that lands a hair below a whole item counts
// as that item, or an arrow step would not move the window.
constexpr float kItemTolerance = 1e-3f;

// Messages identify a string by the name of the grob they pass; a null grob gives an empty name.
std::string NameOf(IGrob* grob) {
  std::string name;
  if (grob != nullptr) grob->GetProperty("sName", name);
  return name;
}

}  // namespace

// The row file comes from the property table, so the member and the property start with the same
// value.
CTextListEventProcessor::CTextListEventProcessor() : m_children({kScrollBar}), m_rowFile(kProperties[eRowFile].text) {}

// ---- Properties ---------------------------------------------------------------------------------

void CTextListEventProcessor::ReConnectToGrob(IGrob* grob, const char* prefix) {
  CEventProcessor::ReConnectToGrob(grob, prefix);
  if (grob == nullptr) return;
  // A grob that already has the properties gets its handles by name here; AddProperties fills the
  // same array when they are new.
  for (int property = 0; property < ePropertyCount; ++property) {
    m_handles[property] = grob->GetPropertyHandle(kProperties[property].name);
  }
}

// Adds each property with the call that fits its kind and keeps the handle at its enumeration
// index, where the other methods look it up.
void CTextListEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  IGrob* grob = Grob();
  const ULong mode = Voxadel::ePropertyModeDefault;
  for (int property = 0; property < ePropertyCount; ++property) {
    const PropertySpec& spec = kProperties[property];
    switch (spec.kind) {
      case Kind::eText: m_handles[property] = grob->AddProperty(spec.name, "", spec.text, kMaxTextLength, mode); break;
      case Kind::eFlag: m_handles[property] = grob->AddProperty(spec.name, "", spec.value != 0, mode); break;
      case Kind::eNumber:
        m_handles[property] = grob->AddProperty(spec.name, "", spec.value, kMinLong, kMaxLong, mode);
        break;
    }
  }
}

// Properties already gone (removed by someone else) are skipped.
void CTextListEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  IGrob* grob = Grob();
  for (ULong& handle : m_handles) {
    if (grob != nullptr && handle != 0 && grob->GetPropertyName(handle) != nullptr) grob->RemoveProperty(handle);
    // Cleared even when the property was already gone or there is no grob, so a second call finds
    // nothing left to remove.
    handle = 0;
  }
}

// The row file keeps its default until it is written after Init.
void CTextListEventProcessor::ReadProperties() {
  IGrob* grob = Grob();
  grob->GetProperty(m_handles[eAlwaysSelected], m_alwaysSelected);
  m_numShowItems = ReadLong(eNumShowItems);
  m_firstItem = ReadLong(eFirstItem);
  std::string selectedText;
  grob->GetProperty(m_handles[eSelectedText], selectedText);
  // Assume and not Select, because the strings may not be there yet: Select would ignore a stored
  // index of 3 in an empty list.
  m_items.Assume(ReadLong(eSelectedItem), selectedText);
  m_textSize = ReadLong(eTextSize);
  m_textHeight = ReadLong(eTextHeight);
  m_textWidth = ReadLong(eTextWidth);
  grob->GetProperty(m_handles[eUseDblClick], m_useDblClick);
}

Long CTextListEventProcessor::ReadLong(Property property) const {
  // Starts from the table's default, so a read that leaves the variable alone still gives a usable
  // number, such as 17 for the text height.
  Long value = kProperties[property].value;
  Grob()->GetProperty(m_handles[property], value);
  return value;
}

// ---- Init ---------------------------------------------------------------------------------------

void CTextListEventProcessor::Init() {
  CEventProcessor::Init();
  // Comes before the scroll bar handles, since ScrollBar() looks the child up in m_children.
  m_children.Find(Grob(), GetName());
  TakeScrollBarHandles();
  ReadProperties();
  for (int event = 0; event < eEventCount; ++event) m_events[event] = Grob()->AddEvent(kEventNames[event], kBaseComponent);
  InvokeOn(ScrollBar(), "HideMsg", static_cast<Long>(InstanceId()));
  // Must be set before OnResize, which gives the rows the full width only while the bar counts as
  // hidden.
  m_scrollBarShown = false;
  OnResize();
  m_dirty = true;
  // Set last: until then FollowFirstItem returns at once, so an empty list cannot reset a stored
  // first item to 0.
  m_initialised = true;
}

// A scroll bar that lacks one of these is written nothing there.
void CTextListEventProcessor::TakeScrollBarHandles() {
  IGrob* scrollBar = ScrollBar();
  // A nonzero handle later stands as proof that the child was found, which is why the setters use
  // ScrollBar() without a null test. Without a child all of them must therefore be zero.
  m_scrollBarHandles = scrollBar != nullptr ? GetHandles(scrollBar) : ReprHdls{};
  m_scrollValueHandle = scrollBar != nullptr ? scrollBar->GetPropertyHandle("ScrollBarData.fValue") : 0;
  m_scrollStepHandle = scrollBar != nullptr ? scrollBar->GetPropertyHandle("ScrollBarData.fDelta") : 0;
}

IGrob* CTextListEventProcessor::ScrollBar() const { return m_children.Get(kScrollBar); }

// ---- Messages -----------------------------------------------------------------------------------

void CTextListEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                             std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void CTextListEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  // Only the list's own messages are dropped here while it is disabled; the base's have already
  // been passed on.
  if (index >= eMessageCount || IsDisabled()) return;
  // The parameter is a grob's instance id. The pointer is held until the handler returns, and
  // handlers that use the grob test it for null.
  AutoPtr<IGrob> grob(GrobById(parameter));
  Dispatch(index, grob);
}

void CTextListEventProcessor::Dispatch(ULong index, IGrob* grob) {
  switch (static_cast<Message>(index)) {
    case eScrollBarMoveMsg: return OnScrollBarMove(grob);
    case eStartMoveMsg: return OnStartMove(grob);
    case eEndMoveMsg: return OnEndMove(grob);
    case eAddItemMsg: return OnAddItem(grob);
    case eRemoveItemMsg: return OnRemoveItem(grob);
    case eClearTextListMsg: return OnClearTextList(grob);
    case eItemPressedMsg: return OnItemPressed(grob);
    case eItemReleasedMsg: return OnItemReleased(grob);
    case eItemDblClickedMsg: return OnItemDblClicked(grob);
    case eSelectItemMsg: return OnSelectItem(grob);
    // Invoke has already turned this value away; naming it lets the switch do without a default,
    // so a compiler can warn about a message with no case.
    case eMessageCount: return;
  }
}

// ---- Items --------------------------------------------------------------------------------------

void CTextListEventProcessor::OnAddItem(IGrob* message) {
  if (message == nullptr) return;
  m_items.Add(NameOf(message));
  // With always-selected, the first string put into an empty list becomes the selection; later
  // ones leave the choice alone.
  if (m_items.Count() == 1 && m_alwaysSelected) {
    m_items.Select(0);
    AnnounceSelection();
  }
  m_dirty = true;
}

void CTextListEventProcessor::OnRemoveItem(IGrob* message) {
  if (message == nullptr) return;
  // An unknown name makes Find return kNone, which Remove answers with eNothing. Of several equal
  // strings the first one goes.
  switch (m_items.Remove(m_items.Find(NameOf(message)), m_alwaysSelected)) {
    case CTextListItems::Removal::eNothing: return;
    case CTextListItems::Removal::eUnselectedItem: break;
    case CTextListItems::Removal::eSelectionShifted:
      // Only the index changed, for example from 4 to 3 when item 1 goes. The same string is still
      // chosen, so nothing is announced.
      Grob()->SetProperty(m_handles[eSelectedItem], m_items.Selected());
      break;
    case CTextListItems::Removal::eSelectedItem: AnnounceSelection(); break;
  }
  m_dirty = true;
}

// The window stays where it is.
void CTextListEventProcessor::OnClearTextList(IGrob*) {
  m_items.Clear();
  // Writes -1 and an empty text even with always-selected; the next string added is then the first
  // again and gets selected.
  AnnounceSelection();
  m_dirty = true;
}

// Announced also when the item was selected already.
void CTextListEventProcessor::OnSelectItem(IGrob* message) {
  if (message == nullptr) return;
  const Long item = m_items.Find(NameOf(message));
  if (item == CTextListItems::kNone) return;
  m_items.Select(item);
  // Written before the window moves, so whoever reacts to the first item's change already finds
  // the new selection in the properties.
  WriteSelection(m_items.Selected(), m_items.SelectedText());
  const Long first = FirstItemShowing(item, m_firstItem, m_numShowItems, m_items.Count());
  if (first != m_firstItem) SetFirstItem(first);
  AnnounceSelection();
  m_dirty = true;
}

// ---- Rows pressed, released and double-clicked --------------------------------------------------

// A press the paint makes while filling the rows, or of a row showing no item, chooses nothing.
void CTextListEventProcessor::OnItemPressed(IGrob* row) {
  // Set before the tests, because a press that chooses nothing may still need the row filled again
  // from the real selection.
  m_dirty = true;
  if (m_painting || m_numShowItems <= 0) return;
  const Long place = ShownRowOf(row);
  // A row's item is its place plus the first item: place 2 in a window starting at 10 is item 12.
  // Rows past the last string have none.
  if (place < 0 || !m_items.Contains(ItemAtRow(place))) return;
  m_items.Select(ItemAtRow(place));
  AnnounceSelection();
}

// With always-selected, the next paint presses the row again.
void CTextListEventProcessor::OnItemReleased(IGrob* row) {
  m_dirty = true;
  if (m_painting || m_numShowItems <= 0 || ShownRowOf(row) < 0 || m_alwaysSelected) return;
  // Clears index and text together, so the announcement carries -1 and an empty string.
  m_items.SelectNone();
  AnnounceSelection();
}

void CTextListEventProcessor::OnItemDblClicked(IGrob* row) {
  // The parent receives the id of the row grob, not an item index. The event below is thrown even
  // without a row.
  if (row != nullptr) InvokeOn(ParentGrob(), "DblClicked", static_cast<Long>(row->GetInstanceID()));
  Throw(m_events[eItemDblClickedEvent]);
}

Long CTextListEventProcessor::ShownRowOf(IGrob* row) const {
  // The rows made and the count wanted can differ after the count is written: with 5 rows and a
  // count of 3, only places 0 to 2 match. A negative count matches none.
  const Long shown = std::min(static_cast<Long>(m_rows.size()), m_numShowItems);
  for (Long place = 0; row != nullptr && place < shown; ++place) {
    if (m_rows[static_cast<size_t>(place)].Get() == row) return place;
  }
  return -1;
}

// ---- The selection ------------------------------------------------------------------------------

void CTextListEventProcessor::AnnounceSelection() {
  // The properties come first, so that a parent reading them on "SelectionChanged" sees the new
  // choice.
  WriteSelection(m_items.Selected(), m_items.SelectedText());
  InvokeOnParent("SelectionChanged");
  Throw(m_events[eSelectionChangedEvent]);
}

void CTextListEventProcessor::WriteSelection(Long index, const std::string& text) {
  // OnPropertyWritten has no branch for these two handles, so writing them neither marks the list
  // dirty nor alters m_items.
  Grob()->SetProperty(m_handles[eSelectedItem], index);
  Grob()->SetProperty(m_handles[eSelectedText], text.c_str());
}

// ---- Scrolling ----------------------------------------------------------------------------------

// The first item follows the value; the write's notification sets the scroll bar again from it.
void CTextListEventProcessor::OnScrollBarMove(IGrob*) {
  // The move was caused by FollowFirstItem's own write; acting on it would set the first item from
  // a value just derived from it.
  if (m_scrollUpdate) return;
  const Long range = Range();
  // All items fit in the window, so it goes back to the first and the bar is switched off.
  if (range <= 0) {
    SetScrollStep(-1.0f);
    SetFirstItem(0);
    EnableScrollBar(false);
  } else {
    SetScrollStep(-1.0f / static_cast<float>(range));
    // With 20 items and 5 rows the range is 15, so a value of 0.2 gives item 3. A sum that comes
    // to 2.9995 is lifted to 3.0005 and still gives 3.
    SetFirstItem(ClampedCast<Long>(ScrollValue() * static_cast<float>(range) + kItemTolerance));
    EnableScrollBar(true);
  }
  m_dirty = true;
}

// Leaves m_firstItem alone; OnPropertyWritten updates it and then calls FollowFirstItem. Setting
// the member directly would leave the property and the scroll bar behind.
void CTextListEventProcessor::SetFirstItem(Long first) { Grob()->SetProperty(m_handles[eFirstItem], first); }

// The scroll bar's own "ScrollBarMove" is ignored meanwhile. A list that shows all its items
// starts at the first and has nothing to scroll. Before Init the list has no strings yet: a first
// item read from its file stands until they come.
void CTextListEventProcessor::FollowFirstItem() {
  if (!m_initialised) return;
  const Long range = Range();
  if (range <= 0 && m_firstItem != 0) {
    SetFirstItem(0);  // its notification comes back here
    return;
  }
  // The earlier value is restored at the end instead of false, so a nested call does not lift the
  // guard of the outer one.
  const bool updating = m_scrollUpdate;
  m_scrollUpdate = true;
  if (range <= 0) {
    SetScrollStep(-1.0f);
    SetScrollValue(0.0f);
    EnableScrollBar(false);
  } else {
    SetScrollStep(-1.0f / static_cast<float>(range));
    // The reverse of OnScrollBarMove's sum: first item 3 in a range of 15 gives 0.2.
    SetScrollValue(static_cast<float>(m_firstItem) / static_cast<float>(range));
    EnableScrollBar(true);
  }
  m_scrollUpdate = updating;
}

void CTextListEventProcessor::SetScrollStep(float step) {
  if (m_scrollStepHandle != 0) ScrollBar()->SetProperty(m_scrollStepHandle, step);
}

void CTextListEventProcessor::SetScrollValue(float value) {
  if (m_scrollValueHandle != 0) ScrollBar()->SetProperty(m_scrollValueHandle, value);
}

float CTextListEventProcessor::ScrollValue() const {
  // A bar without a value property reads as 0, which OnScrollBarMove turns into the first item.
  float value = 0.0f;
  if (m_scrollValueHandle != 0) ScrollBar()->GetProperty(m_scrollValueHandle, value);
  return value;
}

void CTextListEventProcessor::EnableScrollBar(bool enabled) {
  IGrob* scrollBar = ScrollBar();
  if (m_scrollBarHandles.disabled != 0) scrollBar->SetProperty(m_scrollBarHandles.disabled, !enabled);
  if (m_scrollBarHandles.visible != 0) scrollBar->SetProperty(m_scrollBarHandles.visible, enabled);
}

void CTextListEventProcessor::ShowScrollBar(bool shown) {
  InvokeOn(ScrollBar(), shown ? "ShowMsg" : "HideMsg", static_cast<Long>(InstanceId()));
  // Must change before OnResize, which takes the bar's width off the text width according to it.
  m_scrollBarShown = shown;
  OnResize();
}

// ---- Property notifications ---------------------------------------------------------------------

Core::INotifyListener::ListenerRetInfo CTextListEventProcessor::Notify(const FastString& key, Core::INotifier* notifier,
                                                                      Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  // A zero result means there is no written property for the list to take over.
  if (const ULong written = OwnPropertyWritten(key, Grob(), info)) OnPropertyWritten(written);
  return eContinue;
}

void CTextListEventProcessor::OnPropertyWritten(ULong handle) {
  if (handle == m_handles[eFirstItem]) {
    // The member has to be fresh before FollowFirstItem, which works out the scroll bar's value
    // from it.
    m_firstItem = ReadLong(eFirstItem);
    FollowFirstItem();
  } else if (handle == m_handles[eNumShowItems]) {
    m_numShowItems = ReadLong(eNumShowItems);
  } else if (handle == m_handles[eTextHeight]) {
    m_textHeight = ReadLong(eTextHeight);
  } else if (handle == m_handles[eTextWidth]) {
    m_textWidth = ReadLong(eTextWidth);
  } else if (handle == m_handles[eAlwaysSelected]) {
    Grob()->GetProperty(handle, m_alwaysSelected);
    // Switching always-selected on picks the first item at once if none is chosen; an existing
    // choice stays.
    if (m_alwaysSelected && m_items.Selected() == CTextListItems::kNone && m_items.Count() > 0) {
      m_items.Select(0);
      AnnounceSelection();
    }
  } else if (handle == m_handles[eRowFile]) {
    Grob()->GetProperty(handle, m_rowFile);
    // The present rows were made from the old file, so they go and the paint makes new ones.
    RemoveRows();
  } else {
    // Leaves before m_dirty is set, so writes to other properties, the selection's among them,
    // cause no refill here.
    return;
  }
  m_dirty = true;
}

// ---- Size ---------------------------------------------------------------------------------------

// The scroll bar stands at the right, as tall as the list; the rows fill the rest. A text height
// below one fits no row.
void CTextListEventProcessor::OnResize() {
  float width = 0.0f, height = 0.0f;
  if (Handles().width != 0) Grob()->GetProperty(Handles().width, width);
  if (Handles().height != 0) Grob()->GetProperty(Handles().height, height);
  float barWidth = 0.0f;
  if (IGrob* scrollBar = ScrollBar()) {
    if (m_scrollBarHandles.height != 0) scrollBar->SetProperty(m_scrollBarHandles.height, height);
    if (m_scrollBarHandles.width != 0) scrollBar->GetProperty(m_scrollBarHandles.width, barWidth);
    if (m_scrollBarHandles.position != 0) {
      scrollBar->SetProperty(m_scrollBarHandles.position, Math::CPoint3f{width - barWidth, 0.0f, 0.0f});
    }
  }
  const Long textHeight = ReadLong(eTextHeight);
  // Whole rows only: a height of 100 with a text height of 17 gives 5. The test also keeps a
  // height of 0 from being divided by.
  Grob()->SetProperty(m_handles[eNumShowItems], textHeight > 0 ? ClampedCast<Long>(height) / textHeight : Long{0});
  // With a width of 200 and a bar of 16, the rows get 184 while the bar is shown and 200 while it
  // is hidden.
  Grob()->SetProperty(m_handles[eTextWidth], ClampedCast<Long>(m_scrollBarShown ? width - barWidth : width));
  m_dirty = true;
  CEventProcessor::OnResize();
}

// ---- Saving: neither the rows nor the selection are stored --------------------------------------

void CTextListEventProcessor::OnPreSave() {
  CEventProcessor::OnPreSave();
  RemoveRows();
  // Only the properties are blanked. m_items keeps the selection for OnPostSave to write back, and
  // the parent is told nothing.
  WriteSelection(CTextListItems::kNone, "");
}

void CTextListEventProcessor::OnPostSave() {
  // The rows were removed before saving; marking the list dirty leaves it to the next paint to
  // bring them back.
  m_dirty = true;
  WriteSelection(m_items.Selected(), m_items.SelectedText());
  CEventProcessor::OnPostSave();
}

}  // namespace Varnoth::Wexel
