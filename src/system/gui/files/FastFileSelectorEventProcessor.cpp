// The file dialog on a text list.
#include "files/FastFileSelectorEventProcessor.h"

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// The order must follow the header's Message enum from eFileSelectedMsg on, since OnOwnMessage
// picks the handler by that number.
constexpr const char* kMessageNames[] = {"FileSelected", "OKButton", "CancelButton", "FileTextChanged"};
constexpr const char* kItemTemplate = "Default.GrobTemplate.qxx";
// Event and message names count by their first eight characters: the text list throws
// "geItemDblClicked" and keeps "ClearTextListMsg".
constexpr const char* kDoubleClickEvent = "geItemDblCliked";
constexpr const char* kClearMessage = "ClearTextList";

}  // namespace

CFastFileSelectorEventProcessor::CFastFileSelectorEventProcessor()
    : CFileSelectorBase(kMessageNames, CImagePreview::Handles::eRepresentation) {}

// Looked up once per list and kept for OnFileSelected, which takes a handle of 0 as a property the
// list does not have.
void CFastFileSelectorEventProcessor::TakeListHandles(IGrob* list) {
  m_selectedTextHandle = list->GetPropertyHandle("TextListData.sSelectedItemText");
  m_selectedIndexHandle = list->GetPropertyHandle("TextListData.iSelectedItem");
}

// Two events of the list lead to different messages: a changed selection to "FileSelected", a
// double click to the same "OKButton" message that the button sends.
void CFastFileSelectorEventProcessor::AttachToChildren() {
  AttachChild("EditBox", "geTextChanged", "FileTextChanged");
  AttachChild("OKButton", "geReleasedButton", "OKButton");
  AttachChild("FileList", "geSelectionChanged", "FileSelected");
  AttachChild("FileList", kDoubleClickEvent, "OKButton");
  AttachChild("CancelButton", "geReleasedButton", "CancelButton");
}

// One item grob carries every entry's name: the text list copies it at each "AddItemMsg".
void CFastFileSelectorEventProcessor::FillList(const std::vector<CFolderEntry>& entries) {
  IGrob* list = Part("FileList");
  AutoPtr<IGrob> item;
  GrobManager()->CreateFromTemplate(item, 0, kItemTemplate, "");
  // Clearing comes before the test of the item, so that a failed template leaves an empty list and
  // not the previous folder's entries.
  if (list->ExistMessage(kClearMessage)) InvokeOn(list, kClearMessage, static_cast<Long>(InstanceId()));
  if (item == nullptr) return;
  const ULong nameHandle = item->GetPropertyHandle("sName");
  for (const CFolderEntry& entry : entries) {
    // The name must be written before "AddItemMsg" goes out, because the next round overwrites it
    // in the same grob.
    item->SetProperty(nameHandle, entry.MarkedName().c_str());
    InvokeOn(list, "AddItemMsg", static_cast<Long>(item->GetInstanceID()));
  }
}

void CFastFileSelectorEventProcessor::OnOwnMessage(ULong index, IGrob* sender) {
  switch (index) {
    case eFileSelectedMsg: return OnFileSelected(sender);
    case eOKButtonMsg: return OnOKButton(sender);
    case eCancelButtonMsg: return OnCancelButton(sender);
    case eFileTextChangedMsg: return OnFileTextChanged(sender);
    default: return;
  }
}

void CFastFileSelectorEventProcessor::OnFileSelected(IGrob* sender) {
  IGrob* list = Part("FileList");
  // Only the dialog's own list may change the selection; the same message from another sender is
  // dropped.
  if (sender == nullptr || sender != list) return;
  // These values stand when a handle is 0: SelectEntry then gets index -1 or an empty text.
  Long index = -1;
  std::string text;
  if (m_selectedIndexHandle != 0) list->GetProperty(m_selectedIndexHandle, index);
  if (m_selectedTextHandle != 0) list->GetProperty(m_selectedTextHandle, text);
  SelectEntry(index, text);
}

// A double click on the list arrives as "OKButton" from the list.
void CFastFileSelectorEventProcessor::OnOKButton(IGrob* sender) {
  // The null test is needed because a missing sender would otherwise equal a part that is null.
  if (sender != nullptr && (sender == Part("OKButton") || sender == Part("FileList"))) Accept();
}

void CFastFileSelectorEventProcessor::OnCancelButton(IGrob* sender) {
  if (sender != nullptr && sender == Part("CancelButton")) Cancel();
}

}  // namespace Varnoth::Wexel
