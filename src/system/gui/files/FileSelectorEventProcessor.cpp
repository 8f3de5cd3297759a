// The older file dialog, on a list widget.
#include "files/FileSelectorEventProcessor.h"

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kMessageNames[] = {"SelectionChanged", "ButtonMsg", "FileTextChanged", "DblClicked"};
constexpr const char* kEntryFile = "Dat/GUI/Grobs/Instances/CheckText.grob.qxx";
// Message names count by their first eight characters: the list keeps "ClearListMsg".
constexpr const char* kClearMessage = "ClearList";
constexpr const char* kAddMessage = "AddItemMsg";

}  // namespace

CFileSelectorEventProcessor::CFileSelectorEventProcessor()
    : CFileSelectorBase(kMessageNames, CImagePreview::Handles::eControlSize) {}

void CFileSelectorEventProcessor::TakeListHandles(IGrob* list) {
  m_selectedIdHandle = list->GetPropertyHandle("ListData.iSelectedItemID");
  m_selectedIndexHandle = list->GetPropertyHandle("ListData.iSelectedItem");
}

// The list itself tells the dialog of selections and double clicks.
void CFileSelectorEventProcessor::AttachToChildren() {
  AttachChild("EditBox", "geTextChanged", "FileTextChanged");
  AttachChild("OKButton", "geReleasedButton", "ButtonMsg");
  AttachChild("CancelButton", "geReleasedButton", "ButtonMsg");
}

void CFileSelectorEventProcessor::FillList(const std::vector<CFolderEntry>& entries) {
  IGrob* list = Part("FileList");
  if (list->ExistMessage(kClearMessage)) InvokeOn(list, kClearMessage, static_cast<Long>(InstanceId()));
  for (const CFolderEntry& entry : entries) AddEntry(list, entry);
}

// The list keeps the entry; the dialog lets go of it.
void CFileSelectorEventProcessor::AddEntry(IGrob* list, const CFolderEntry& entry) {
  AutoPtr<IGrob> item;
  GrobManager()->LoadInstance(item, 0, kEntryFile, entry.name.c_str(), 0);
  if (item == nullptr) return;
  item->SetProperty("sText", entry.name.c_str());
  if (entry.kind != CFolderEntry::eParent) item->SetProperty("sTooltipText", entry.name.c_str());
  if (list->ExistMessage(kAddMessage)) InvokeOn(list, kAddMessage, static_cast<Long>(item->GetInstanceID()));
}

void CFileSelectorEventProcessor::OnOwnMessage(ULong index, IGrob* sender) {
  switch (index) {
    case eSelectionChangedMsg: return OnSelectionChanged(sender);
    case eButtonMsg: return OnButtonMsg(sender);
    case eFileTextChangedMsg: return OnFileTextChanged(sender);
    case eDblClickedMsg: return OnDblClicked(sender);
    default: return;
  }
}

// An item id of 0, or of a grob gone, is no selection's text.
void CFileSelectorEventProcessor::OnSelectionChanged(IGrob* sender) {
  IGrob* list = Part("FileList");
  if (sender == nullptr || sender != list) return;
  Long index = -1;
  if (m_selectedIndexHandle != 0) list->GetProperty(m_selectedIndexHandle, index);
  std::string text;
  const Long id = SelectedItemId();
  if (IGrob* item = id > 0 ? GrobById(id) : nullptr) item->GetProperty("sText", text);
  SelectEntry(index, text);
}

void CFileSelectorEventProcessor::OnButtonMsg(IGrob* sender) {
  if (sender == nullptr) return;
  if (sender == Part("OKButton")) return Accept();
  if (sender == Part("CancelButton")) return Cancel();
}

// Only the selected item counts: a double click elsewhere is a stale one.
void CFileSelectorEventProcessor::OnDblClicked(IGrob* item) {
  if (item == nullptr || static_cast<Long>(item->GetInstanceID()) != SelectedItemId()) return;
  Accept(AcceptedBy::eDoubleClick);
}

Long CFileSelectorEventProcessor::SelectedItemId() const {
  Long id = 0;
  IGrob* list = Part("FileList");
  if (list != nullptr && m_selectedIdHandle != 0) list->GetProperty(m_selectedIdHandle, id);
  return id;
}

}  // namespace Varnoth::Wexel
