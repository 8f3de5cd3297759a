// The combo box.
#include "choosing/ComboBoxEventProcessor.h"

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/PropertyTypes.h"
#include "Wexel/IGrobList.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kSelectedItemProperty = "ComboBoxData.iSelectedItem";
constexpr const char* kEditableProperty = "ComboBoxData.bEditable";
// Descriptions as the property editors have always shown them.
constexpr const char* kSelectedItemDescription = "\xCDndice seleccionado de la lista del ComboBox";
constexpr const char* kEditableDescription = "Indica si el nombre de la selecci\xF3n es editable";
// "ChageText" is spelled as panels have always named it.
constexpr const char* kMessageNames[] = {"Checked", "Unchecked", "ChageText", "SelectionChanged"};

// The edit box's text and the items' text that it follows.
constexpr const char* kEditBoxText = "EditBoxData.sText";
constexpr const char* kItemText = "sText";

constexpr float kOpenHeight = 120.0f;
constexpr float kClosedHeight = 20.0f;

void Warn(const std::string& text) {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Wexel", "Warning: %s", text.c_str());
  }
}

}  // namespace

// ---- Properties ---------------------------------------------------------------------------------

void CComboBoxEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  const ULong mode = Voxadel::ePropertyModeDefault;
  // -1 (nothing selected) lies outside the limits; limits are only kept, never enforced.
  m_selectedItemHandle =
      Grob()->AddProperty(kSelectedItemProperty, kSelectedItemDescription, Long{-1}, Long{0}, Long{0}, mode);
  m_editableHandle = Grob()->AddProperty(kEditableProperty, kEditableDescription, true, mode);
}

// Properties already gone (removed by someone else) are skipped.
void CComboBoxEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  for (const char* name : {kSelectedItemProperty, kEditableProperty}) {
    if (Grob() != nullptr && Grob()->ExistProperty(name, nullptr)) Grob()->RemoveProperty(name);
  }
  m_selectedItemHandle = 0;
  m_editableHandle = 0;
}

// ---- Init ---------------------------------------------------------------------------------------

// The parts' states are left as the file gives them until the first change.
void CComboBoxEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  if (m_parts.Get("List") != nullptr && List() == nullptr) {
    Warn(Format("%s \"%s\" has a child \"List\" that is no grob list; nothing can be chosen", GetName(),
                GrobLabel(Grob()).c_str()));
  }
}

// ---- Messages -----------------------------------------------------------------------------------

void CComboBoxEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                             std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void CComboBoxEventProcessor::Invoke(ULong index, Long parameter) {
  if (IsDisabled()) return;
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  AutoPtr<IGrob> sender(GrobById(parameter));
  switch (index) {
    case eCheckedMsg: return Open(sender);
    case eUncheckedMsg: return Close(sender);
    case eSelectionChangedMsg: return Choose();
    default: return;
  }
}

void CComboBoxEventProcessor::Open(IGrob* sender) {
  if (sender != nullptr && sender == m_parts.Get("ListOpener")) ShowList(true);
}

void CComboBoxEventProcessor::Close(IGrob* sender) {
  if (sender != nullptr && sender == m_parts.Get("ListOpener")) ShowList(false);
}

// The combo box grows over the list, or the list would take no clicks outside it.
void CComboBoxEventProcessor::ShowList(bool shown) {
  if (IGrob* list = m_parts.Get("List")) {
    list->SetProperty("LocalState.bVisible", shown);
    list->SetProperty("LocalState.bDisabled", !shown);
  }
  Grob()->SetProperty("ControlSize.fVScale", shown ? kOpenHeight : kClosedHeight);
}

// ---- Choosing -----------------------------------------------------------------------------------

void CComboBoxEventProcessor::Choose() {
  AutoPtr<IGrob> item(SoleCheckedItem());
  if (item == nullptr) return;
  FollowItem(item);
  // The opener unchecks itself and tells the combo box, which closes the list.
  InvokeOn(m_parts.Get("ListOpener"), "UncheckMsg", static_cast<Long>(InstanceId()));
}

IGrob* CComboBoxEventProcessor::SoleCheckedItem() const {
  IGrobList* list = List();
  if (list == nullptr || list->UpdatePressedItems() != 1) return nullptr;
  return list->GetPressedItem(0);
}

// An item without a text, or an edit box without one, is not followed; the choice still closes
// the list.
void CComboBoxEventProcessor::FollowItem(IGrob* item) {
  IGrob* editBox = m_parts.Get("EditBox");
  if (editBox == nullptr) return;
  ReleaseFollowedItem();
  if (!item->ExistProperty(kItemText, nullptr) || !editBox->ExistProperty(kEditBoxText, nullptr)) {
    Warn(Format("%s \"%s\" can't show item \"%s\": the item has no \"%s\" or the edit box no \"%s\"", GetName(),
                GrobLabel(Grob()).c_str(), GrobLabel(item).c_str(), kItemText, kEditBoxText));
    return;
  }
  editBox->CreatePropertyLink(kEditBoxText, item->GetInstanceID(), kItemText);
  m_followedItem = item->GetInstanceID();
}

// Undone from the item's side: the edit box's text keeps its other links (its own text child).
void CComboBoxEventProcessor::ReleaseFollowedItem() {
  IGrob* previous = GrobById(static_cast<Long>(m_followedItem));
  m_followedItem = 0;
  ULong handle = 0;
  if (previous != nullptr && previous->ExistProperty(kItemText, &handle)) previous->DestroyPropertyLink(handle);
}

IGrobList* CComboBoxEventProcessor::List() const {
  IGrob* list = m_parts.Get("List");
  return list != nullptr ? static_cast<IGrobList*>(list->GetInterface(IGrobList::iid)) : nullptr;
}

// ---- Property notifications ---------------------------------------------------------------------

Core::INotifyListener::ListenerRetInfo CComboBoxEventProcessor::Notify(const FastString& key,
                                                                      Core::INotifier* notifier,
                                                                      Core::CNotificationInfo* info) {
  const ListenerRetInfo answer = CEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  if (written == 0) return answer;
  if (written == m_selectedItemHandle) return eStop;
  if (written == m_editableHandle) {
    bool editable = true;
    Grob()->GetProperty(m_editableHandle, editable);
    if (IGrob* editBox = m_parts.Get("EditBox")) editBox->SetProperty("LocalState.bDisabled", !editable);
  }
  return answer;
}

}  // namespace Varnoth::Wexel
