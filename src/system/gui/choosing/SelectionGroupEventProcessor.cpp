#include "choosing/SelectionGroupEventProcessor.h"

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// In the order of the Property enumeration.
constexpr const char* kPropertyNames[] = {"SelectionData.bMultipleSelection", "SelectionData.bAlwaysSelected",
                                          "SelectionData.iSelectedItem", "SelectionData.iSelectedItemID"};
constexpr Long kNoIndex = -1;
constexpr Long kNoID = 0;
// The index and the id keep these limits for their editors; nothing holds a write to them.
constexpr Long kMinIndex = 0;
constexpr Long kMaxIndex = 100;

// "geDoubleClikedItem" is spelled as panels have always attached to it.
constexpr const char* kEventNames[] = {"geSelectionChanged", "geDoubleClikedItem"};
constexpr const char* kMessageNames[] = {"ItemChecked", "ItemUnchecked", "ItemDblClicked"};
// Each item event and the group's message it reaches.
constexpr const char* kItemAttachments[][2] = {
    {"geCheckedButton", "ItemChecked"}, {"geUncheckedButton", "ItemUnchecked"}, {"geDoubleClicked", "ItemDblClicked"}};

// Sets a guard for the length of one operation, also when a handler raises an error.
class CGuard {
public:
  explicit CGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~CGuard() { m_flag = false; }
  CGuard(const CGuard&) = delete;
  CGuard& operator=(const CGuard&) = delete;

private:
  bool& m_flag;
};

Long IdOf(IGrob* grob) { return static_cast<Long>(grob->GetInstanceID()); }

}  // namespace

// ---- Properties ---------------------------------------------------------------------------------

void CSelectionGroupEventProcessor::ReConnectToGrob(IGrob* grob, const char* prefix) {
  CEventProcessor::ReConnectToGrob(grob, prefix);
  if (grob == nullptr) return;
  for (int property = 0; property < ePropertyCount; ++property) {
    m_handles[property] = grob->GetPropertyHandle(kPropertyNames[property]);
  }
}

void CSelectionGroupEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  IGrob* grob = Grob();
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_handles[eMultipleSelection] = grob->AddProperty(kPropertyNames[eMultipleSelection], "", false, mode);
  m_handles[eAlwaysSelected] = grob->AddProperty(kPropertyNames[eAlwaysSelected], "", false, mode);
  m_handles[eSelectedItem] = grob->AddProperty(kPropertyNames[eSelectedItem], "", kNoIndex, kMinIndex, kMaxIndex, mode);
  m_handles[eSelectedItemID] = grob->AddProperty(kPropertyNames[eSelectedItemID], "", Long{-1}, kMinIndex, kMaxIndex, mode);
  m_multipleSelection = false;
  m_alwaysSelected = false;
}

// Properties already gone (removed by someone else) are skipped.
void CSelectionGroupEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  IGrob* grob = Grob();
  for (ULong& handle : m_handles) {
    if (grob != nullptr && handle != 0 && grob->GetPropertyName(handle) != nullptr) grob->RemoveProperty(handle);
    handle = 0;
  }
}

void CSelectionGroupEventProcessor::ReadModes() {
  Grob()->GetProperty(m_handles[eMultipleSelection], m_multipleSelection);
  Grob()->GetProperty(m_handles[eAlwaysSelected], m_alwaysSelected);
}

// ---- Init ---------------------------------------------------------------------------------------

// The properties are made to agree with the items there are; no item is checked or unchecked here.
void CSelectionGroupEventProcessor::Init() {
  CEventProcessor::Init();
  if (IGrob* selected = ItemAt(SelectedIndex())) {
    CGuard writing(m_writingSelection);
    Grob()->SetProperty(m_handles[eSelectedItemID], IdOf(selected));
  } else {
    WriteSelection(kNoIndex, kNoID);
  }
  ReadModes();
  for (int event = 0; event < eEventCount; ++event) {
    m_events[event] = Grob()->AddEvent(kEventNames[event], kBaseComponent);
  }
  for (ULong i = 0; i < ItemCount(); ++i) Listen(Items()->GetSubGrob(i));
}

void CSelectionGroupEventProcessor::OnAddedSubGrob(IGrob* item) { Listen(item); }

// A sub-grob without check-button events is no item: it is never heard, though it keeps its place
// in the index. One loaded straight into the group comes before its Init, which adds its events.
void CSelectionGroupEventProcessor::Listen(IGrob* item) {
  if (item == nullptr || (item->IsInitialised() && !item->ExistEvent("geCheckedButton", nullptr))) return;
  for (const auto& [event, message] : kItemAttachments) item->AttachToEvent(event, message, InstanceId());
}

// ---- Messages -----------------------------------------------------------------------------------

void CSelectionGroupEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                                   std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

// An item that has left the group may still be attached to it: what it does is no longer the
// group's business.
void CSelectionGroupEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index >= eMessageCount || IsDisabled()) return;
  AutoPtr<IGrob> item(GrobById(parameter));
  if (!IsItem(item)) return;
  switch (static_cast<Message>(index)) {
    case eItemCheckedMsg: return OnItemChecked(item);
    case eItemUncheckedMsg: return OnItemUnchecked(item);
    case eItemDblClickedMsg: return OnItemDblClicked(item);
    case eMessageCount: return;
  }
}

void CSelectionGroupEventProcessor::OnItemChecked(IGrob* item) {
  {
    CGuard clearing(m_clearingItems);
    for (ULong i = 0; i < ItemCount(); ++i) {
      AutoPtr<IGrob> other(Items()->GetSubGrob(i));
      if (other == item) {
        WriteSelection(static_cast<Long>(i), IdOf(item));
      } else if (!m_multipleSelection) {
        InvokeOn(other, "UncheckMsg", static_cast<Long>(InstanceId()));
      }
    }
  }
  ReportChange();
}

void CSelectionGroupEventProcessor::OnItemUnchecked(IGrob* item) {
  if (m_clearingItems) return;
  if (m_alwaysSelected && !m_multipleSelection) {
    InvokeOn(item, "CheckMsg", static_cast<Long>(InstanceId()));  // its check reports the change
    return;
  }
  WriteSelection(kNoIndex, kNoID);
  ReportChange();
}

void CSelectionGroupEventProcessor::OnItemDblClicked(IGrob* item) {
  InvokeOn(ParentGrob(), "DblClicked", IdOf(item));
  if (m_events[eDoubleClickedItemEvent] != 0) Grob()->ThrowEvent(m_events[eDoubleClickedItemEvent], IdOf(item));
}

void CSelectionGroupEventProcessor::ReportChange() {
  InvokeOnParent("SelectionChanged");
  Throw(m_events[eSelectionChangedEvent]);
}

// ---- Selection written from outside ------------------------------------------------------------

Core::INotifyListener::ListenerRetInfo CSelectionGroupEventProcessor::Notify(const FastString& key,
                                                                            Core::INotifier* notifier,
                                                                            Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  // Values a file writes while the grob loads are the starting selection, which Init takes.
  if (written == 0 || m_events[eSelectionChangedEvent] == 0) return eContinue;
  if (written == m_handles[eMultipleSelection] || written == m_handles[eAlwaysSelected]) {
    ReadModes();
  } else if (written == m_handles[eSelectedItem] && !m_writingSelection) {
    SelectByIndex();
  } else if (written == m_handles[eSelectedItemID] && !m_writingSelection) {
    SelectByID();
  }
  return eContinue;
}

// An item checked already raises nothing, and the properties keep what was written.
void CSelectionGroupEventProcessor::SelectByIndex() {
  if (IGrob* item = ItemAt(SelectedIndex())) {
    InvokeOn(item, "CheckMsg", static_cast<Long>(InstanceId()));
    return;
  }
  SelectNone();
}

// The id of a grob that is not one of the items selects nothing, as 0 does.
void CSelectionGroupEventProcessor::SelectByID() {
  Long id = kNoID;
  Grob()->GetProperty(m_handles[eSelectedItemID], id);
  IGrob* item = id != kNoID ? GrobById(id) : nullptr;
  if (IsItem(item)) {
    InvokeOn(item, "CheckMsg", static_cast<Long>(InstanceId()));
    return;
  }
  SelectNone();
}

void CSelectionGroupEventProcessor::SelectNone() {
  UncheckAllItems();
  if (m_alwaysSelected) {
    if (ItemCount() > 0) InvokeOn(Items()->GetSubGrob(0), "CheckMsg", static_cast<Long>(InstanceId()));
    return;
  }
  WriteSelection(kNoIndex, kNoID);
  ReportChange();
}

void CSelectionGroupEventProcessor::UncheckAllItems() {
  CGuard clearing(m_clearingItems);
  for (ULong i = 0; i < ItemCount(); ++i) InvokeOn(Items()->GetSubGrob(i), "UncheckMsg", static_cast<Long>(InstanceId()));
}

void CSelectionGroupEventProcessor::WriteSelection(Long index, Long id) {
  CGuard writing(m_writingSelection);
  Grob()->SetProperty(m_handles[eSelectedItem], index);
  Grob()->SetProperty(m_handles[eSelectedItemID], id);
}

// ---- The items ----------------------------------------------------------------------------------

Voxadel::IGrobContainer* CSelectionGroupEventProcessor::Items() const {
  return Grob() != nullptr ? static_cast<Voxadel::IGrobContainer*>(Grob()->GetInterface(Voxadel::IGrobContainer::iid))
                           : nullptr;
}

ULong CSelectionGroupEventProcessor::ItemCount() const {
  Voxadel::IGrobContainer* items = Items();
  return items != nullptr ? items->GetNumSubGrobs() : 0;
}

IGrob* CSelectionGroupEventProcessor::ItemAt(Long index) const {
  return index >= 0 && static_cast<ULong>(index) < ItemCount() ? Items()->GetSubGrob(static_cast<ULong>(index)) : nullptr;
}

Long CSelectionGroupEventProcessor::SelectedIndex() const {
  Long index = kNoIndex;
  Grob()->GetProperty(m_handles[eSelectedItem], index);
  return index;
}

bool CSelectionGroupEventProcessor::IsItem(IGrob* grob) const {
  return grob != nullptr && Items() != nullptr && grob->GetParent() == Items();
}

}  // namespace Varnoth::Wexel
