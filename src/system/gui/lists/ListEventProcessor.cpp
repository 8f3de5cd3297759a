#include "lists/ListEventProcessor.h"

#include "ClampedCast.h"

#include "Math/Point.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kInnerList = "List";
constexpr const char* kScrollBar = "VerticalScrollBar";

constexpr const char* kMessageNames[] = {"SelectionChanged", "ScrollBarMove", "StartMoveMsg", "EndMoveMsg",
                                         "AddItemMsg",       "RemoveItemMsg", "ClearListMsg", "DblClicked"};

// In the order of the Property enumeration, with the defaults the list starts with.
struct PropertySpec {
  const char* name;
  bool isBool;
  Long value;
};
constexpr PropertySpec kProperties[] = {
    {"ListData.bMultipleSelection", true, 0}, {"ListData.bAlwaysSelected", true, 0},
    {"ListData.iNumShowItems", false, 5},     {"ListData.iFirstItem", false, 0},
    {"ListData.iSelectedItem", false, -1},    {"ListData.iSelectedItemID", false, -1},
    {"ListData.iTextSize", false, 10},        {"ListData.iTextHeight", false, 17},
    {"ListData.iTextWidth", false, 100},      {"ListData.bUseDblClick", true, 1}};
// The limits of the long properties, kept for their editors; nothing holds a write to them.
constexpr Long kMinLong = 0;
constexpr Long kMaxLong = 100;

// Each inner-list property and the list property it shows, in the order they are linked.
constexpr const char* kInnerLinks[][2] = {
    {"SelectionData.bMultipleSelection", "ListData.bMultipleSelection"},
    {"SelectionData.bAlwaysSelected", "ListData.bAlwaysSelected"},
    {"iTextSize", "ListData.iTextSize"},
    {"iTextHeight", "ListData.iTextHeight"},
    {"iTextWidth", "ListData.iTextWidth"},
    {"SelectionData.iSelectedItem", "ListData.iSelectedItem"},
    {"SelectionData.iSelectedItemID", "ListData.iSelectedItemID"}};

constexpr const char* kItemDoubleClick = "LocalState.bUseDblClick";
// In the order of the ScrollBarHandle enumeration.
constexpr const char* kScrollBarProperties[] = {"LocalState.bVisible", "LocalState.bDisabled", "ScrollBarData.fValue",
                                                "ScrollBarData.fDelta"};

// Items stand one under the other this far apart, whatever the text height.
constexpr float kRowPitch = 17.0f;
// Where hidden items wait, out of the way of the mouse.
const Math::CPoint3f kHiddenPlace{-50.0f, -50.0f, 0.0f};
// The scroll bar's value is a sum of float steps: one that lands a hair below a whole item counts
// as that item, or an arrow step would skip one.
constexpr float kItemTolerance = 1e-3f;

}  // namespace

CListEventProcessor::CListEventProcessor() : m_children({kInnerList, kScrollBar}) {}

// ---- Properties ---------------------------------------------------------------------------------

void CListEventProcessor::ReConnectToGrob(IGrob* grob, const char* prefix) {
  CEventProcessor::ReConnectToGrob(grob, prefix);
  if (grob == nullptr) return;
  for (int property = 0; property < ePropertyCount; ++property) {
    m_handles[property] = grob->GetPropertyHandle(kProperties[property].name);
  }
}

void CListEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  IGrob* grob = Grob();
  const ULong mode = Voxadel::ePropertyModeDefault;
  for (int property = 0; property < ePropertyCount; ++property) {
    const PropertySpec& spec = kProperties[property];
    m_handles[property] = spec.isBool ? grob->AddProperty(spec.name, "", spec.value != 0, mode)
                                      : grob->AddProperty(spec.name, "", spec.value, kMinLong, kMaxLong, mode);
  }
  m_numShowItems = kProperties[eNumShowItems].value;
  m_firstItem = kProperties[eFirstItem].value;
}

// Properties already gone (removed by someone else) are skipped.
void CListEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  IGrob* grob = Grob();
  for (ULong& handle : m_handles) {
    if (grob != nullptr && handle != 0 && grob->GetPropertyName(handle) != nullptr) grob->RemoveProperty(handle);
    handle = 0;
  }
}

// ---- Init ---------------------------------------------------------------------------------------

void CListEventProcessor::Init() {
  CEventProcessor::Init();
  m_children.Find(Grob(), GetName());
  LinkInnerList();
  TakeScrollBarHandles();
  Grob()->GetProperty(m_handles[eNumShowItems], m_numShowItems);
  Grob()->GetProperty(m_handles[eFirstItem], m_firstItem);
  const Long hidden = HiddenCount();
  WriteScrollValue(hidden > 0 ? static_cast<float>(m_firstItem) / static_cast<float>(hidden) : 0.0f);
  Layout();
  for (ULong i = 0; i < ItemCount(); ++i) LinkDoubleClicks(Items()->GetSubGrob(i));
}

// A scroll bar child that lacks one of these is written nothing there.
void CListEventProcessor::TakeScrollBarHandles() {
  IGrob* scrollBar = ScrollBar();
  for (int handle = 0; handle < eScrollBarHandleCount; ++handle) {
    m_scrollBarHandles[handle] = scrollBar != nullptr ? scrollBar->GetPropertyHandle(kScrollBarProperties[handle]) : 0;
  }
}

// Each inner-list property takes the list's value and follows it from then on. An inner list
// without one of them is a broken file: the link names what is missing.
void CListEventProcessor::LinkInnerList() {
  IGrob* inner = InnerList();
  if (inner == nullptr) return;
  for (const auto& [innerName, listName] : kInnerLinks) inner->CreatePropertyLink(innerName, InstanceId(), listName);
}

void CListEventProcessor::LinkDoubleClicks(IGrob* item) {
  if (item != nullptr && item->GetPropertyHandle(kItemDoubleClick) != 0) {
    item->CreatePropertyLink(item->GetPropertyHandle(kItemDoubleClick), InstanceId(), m_handles[eUseDblClick]);
  }
}

// ---- Messages -----------------------------------------------------------------------------------

void CListEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                         ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void CListEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index >= eMessageCount || IsDisabled()) return;
  AutoPtr<IGrob> grob(GrobById(parameter));
  Dispatch(index, grob);
}

void CListEventProcessor::Dispatch(ULong index, IGrob* grob) {
  switch (static_cast<Message>(index)) {
    case eSelectionChangedMsg: return OnSelectionChanged(grob);
    case eScrollBarMoveMsg: return OnScrollBarMove(grob);
    case eStartMoveMsg: return OnStartMove(grob);
    case eEndMoveMsg: return OnEndMove(grob);
    case eAddItemMsg: return OnAddItem(grob);
    case eRemoveItemMsg: return OnRemoveItem(grob);
    case eClearListMsg: return OnClearList(grob);
    case eDblClickedMsg: return OnDblClicked(grob);
    case eMessageCount: return;
  }
}

// The parent reads the selection from the list's own mirrors of it.
void CListEventProcessor::OnSelectionChanged(IGrob*) { InvokeOnParent("SelectionChanged"); }

void CListEventProcessor::OnDblClicked(IGrob* item) {
  if (item != nullptr) InvokeOn(ParentGrob(), "DblClicked", static_cast<Long>(item->GetInstanceID()));
}

// The first item follows the value; the write's notification lays the list out.
void CListEventProcessor::OnScrollBarMove(IGrob*) {
  WriteScrollDelta();
  const Long hidden = HiddenCount();
  Long first = 0;
  if (hidden > 0) {
    float value = 0.0f;
    if (m_scrollBarHandles[eScrollValue] != 0) ScrollBar()->GetProperty(m_scrollBarHandles[eScrollValue], value);
    first = ClampedCast<Long>(value * static_cast<float>(hidden) + kItemTolerance);
  }
  Grob()->SetProperty(m_handles[eFirstItem], first);
}

// The window stays where it is.
void CListEventProcessor::OnAddItem(IGrob* item) {
  Voxadel::IGrobContainer* items = Items();
  if (item == nullptr || items == nullptr) return;
  items->AddSubGrob(item);
  float width = 0.0f;
  if (InnerList()->GetProperty("ControlSize.fHScale", width) && item->GetPropertyHandle("iWidth") != 0) {
    item->SetProperty("iWidth", ClampedCast<Long>(width));
  }
  LinkDoubleClicks(item);
  Layout();
}

// Any removal scrolls back to the first item, even of an item outside the window.
void CListEventProcessor::OnRemoveItem(IGrob* item) {
  Voxadel::IGrobContainer* items = Items();
  if (item != nullptr && items != nullptr && item->GetParent() == items) {
    AutoPtr<IGrob> held(item);
    items->RemoveSubGrob(item);
    if (ULong handle = item->GetPropertyHandle(kItemDoubleClick)) item->DestroyPropertyLink(handle);
  }
  ScrollToStart();
}

// Cleared items keep their link to the list's double-click setting.
void CListEventProcessor::OnClearList(IGrob*) {
  if (IGrob* inner = InnerList()) {
    if (inner->ExistMessage("MouseOutMsg")) InvokeOn(inner, "MouseOutMsg", static_cast<Long>(InstanceId()));
    if (Voxadel::IGrobContainer* items = Items()) items->ClearSubGrobs();
  }
  ScrollToStart();
}

void CListEventProcessor::ScrollToStart() {
  Grob()->SetProperty(m_handles[eFirstItem], Long{0});
  WriteScrollValue(0.0f);
  Layout();
}

// ---- Property notifications ---------------------------------------------------------------------

Core::INotifyListener::ListenerRetInfo CListEventProcessor::Notify(const FastString& key, Core::INotifier* notifier,
                                                                  Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  if (written == 0 || (written != m_handles[eNumShowItems] && written != m_handles[eFirstItem])) return eContinue;
  Grob()->GetProperty(m_handles[eNumShowItems], m_numShowItems);
  Grob()->GetProperty(m_handles[eFirstItem], m_firstItem);
  Layout();
  return eContinue;
}

// ---- Layout -------------------------------------------------------------------------------------

void CListEventProcessor::Layout() {
  SetUpScrollBar();
  const ULong count = ItemCount();
  ULong row = 0;
  for (ULong i = 0; i < count; ++i) {
    const Long index = static_cast<Long>(i);
    const bool shown = index >= m_firstItem && index < Int64{m_firstItem} + m_numShowItems;
    PlaceItem(i, shown, row);
    if (shown) ++row;
  }
  WriteScrollDelta();
}

// Through the handles the inner list keeps for its sub-grob; an item without the GUI's place and
// flags is left where it is.
void CListEventProcessor::PlaceItem(ULong index, bool shown, ULong row) {
  IGrob* item = Items()->GetSubGrob(index);
  if (item == nullptr) return;
  ReprHdls handles;
  if (auto* container = static_cast<IGUIContainer*>(InnerList()->GetInterface(IGUIContainer::iid))) {
    container->GetSubGrobHandles(handles, index);
  } else {
    handles = GetHandles(item);
  }
  if (handles.position == 0 || handles.visible == 0) return;
  item->SetProperty(handles.position, shown ? Math::CPoint3f{0.0f, kRowPitch * static_cast<float>(row), 0.0f} : kHiddenPlace);
  item->SetProperty(handles.visible, shown);
}

// Always shown; of use only when some items lie beyond the window.
void CListEventProcessor::SetUpScrollBar() {
  IGrob* scrollBar = ScrollBar();
  if (m_scrollBarHandles[eScrollBarVisible] != 0) scrollBar->SetProperty(m_scrollBarHandles[eScrollBarVisible], true);
  if (m_scrollBarHandles[eScrollBarDisabled] != 0) {
    scrollBar->SetProperty(m_scrollBarHandles[eScrollBarDisabled], HiddenCount() <= 0);
  }
}

// The scroll bar's up button adds its delta and sits at value 0, the first item: one step up is
// one item back.
void CListEventProcessor::WriteScrollDelta() {
  if (m_scrollBarHandles[eScrollDelta] == 0) return;
  const Long hidden = HiddenCount();
  ScrollBar()->SetProperty(m_scrollBarHandles[eScrollDelta], hidden <= 0 ? -1.0f : -1.0f / static_cast<float>(hidden));
}

void CListEventProcessor::WriteScrollValue(float value) {
  if (m_scrollBarHandles[eScrollValue] != 0) ScrollBar()->SetProperty(m_scrollBarHandles[eScrollValue], value);
}

// ---- The children -------------------------------------------------------------------------------

IGrob* CListEventProcessor::InnerList() const { return m_children.Get(kInnerList); }

IGrob* CListEventProcessor::ScrollBar() const { return m_children.Get(kScrollBar); }

Voxadel::IGrobContainer* CListEventProcessor::Items() const {
  IGrob* inner = InnerList();
  return inner != nullptr ? static_cast<Voxadel::IGrobContainer*>(inner->GetInterface(Voxadel::IGrobContainer::iid))
                          : nullptr;
}

ULong CListEventProcessor::ItemCount() const {
  Voxadel::IGrobContainer* items = Items();
  return items != nullptr ? items->GetNumSubGrobs() : 0;
}

// The row count may be anything a script wrote.
Long CListEventProcessor::HiddenCount() const { return ClampedCast<Long>(Int64{ItemCount()} - m_numShowItems); }

}  // namespace Varnoth::Wexel
