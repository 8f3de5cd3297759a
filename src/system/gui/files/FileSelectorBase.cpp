// What the file dialogs share.
#include "files/FileSelectorBase.h"

#include "Voxadel/IGrob.h"
#include "Voxadel/PropertyTypes.h"
#include "Wexel/OwnPropertyWrite.h"
#include "files/FileNames.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// Properties carry most of the dialog's state: a write to one comes back through Notify to
// OnPropertyWritten, which refreshes the cached member and, for the mask, the folder or a changed
// browse flag, lists the folder again. AddProperties must run before Init, which links children to
// those properties and reads them by handle. A selection reaches SelectEntry, which writes the
// name, updates the preview and tells the owner; the buttons end in Accept or Cancel. The
// folder-selection flag has no branch in OnPropertyWritten, so WriteFolderSelection sets member
// and property together.
constexpr ULong kTextLength = 256;
// Indexed by the Property enum, so a name added or moved here needs the same change there.
constexpr const char* kPropertyNames[] = {
    "FileSelectorData.sMask",          "FileSelectorData.sCurrentDir",       "FileSelectorData.sSelectedFile",
    "FileSelectorData.bLoadMode",      "FileSelectorData.bFolderSelection",  "FileSelectorData.bBrowseFolders",
    "FileSelectorData.bAutoAddExtension", "FileSelectorData.bHideExtension", "FileSelectorData.bShowImage",
    "FileSelectorData.sCaptionText"};
constexpr const char* kEventNames[] = {"geFileSelected", "geOKButton", "geCancelButton"};
constexpr const char* kDefaultMask = "*.*";
constexpr const char* kLoadCaption = "Load file";
constexpr const char* kSaveCaption = "Save file";

// Handle 0 means there is no property to read, and the fallback comes back. ReadText has no
// fallback and gives an empty text instead.
bool ReadBool(IGrob* grob, ULong handle, bool fallback) {
  bool value = fallback;
  if (handle != 0) grob->GetProperty(handle, value);
  return value;
}

std::string ReadText(IGrob* grob, ULong handle) {
  std::string value;
  if (handle != 0) grob->GetProperty(handle, value);
  return value;
}

}  // namespace

CFileSelectorBase::CFileSelectorBase(std::span<const char* const> messages, CImagePreview::Handles previewHandles)
    : m_messages(messages), m_previewHandles(previewHandles) {}

// ---- Properties ---------------------------------------------------------------------------------

void CFileSelectorBase::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  const ULong mode = Voxadel::ePropertyModeDefault;
  IGrob* grob = Grob();
  // Each member below is set to the default its property gets, so cache and grob start out equal.
  m_handles[eMask] = grob->AddProperty(kPropertyNames[eMask], "", kDefaultMask, kTextLength, mode);
  m_mask = kDefaultMask;
  m_handles[eCurrentDir] = grob->AddProperty(kPropertyNames[eCurrentDir], "", "", kTextLength, mode);
  m_currentDir.clear();
  m_handles[eSelectedFile] = grob->AddProperty(kPropertyNames[eSelectedFile], "", "", kTextLength, mode);
  m_selectedFile.clear();
  m_handles[eLoadMode] = grob->AddProperty(kPropertyNames[eLoadMode], "", true, mode);
  m_loadMode = true;
  m_handles[eFolderSelection] = grob->AddProperty(kPropertyNames[eFolderSelection], "", false, mode);
  m_folderSelection = false;
  m_handles[eBrowseFolders] = grob->AddProperty(kPropertyNames[eBrowseFolders], "", true, mode);
  m_browseFolders = true;
  m_handles[eAutoAddExtension] = grob->AddProperty(kPropertyNames[eAutoAddExtension], "", true, mode);
  m_autoAddExtension = true;
  m_handles[eHideExtension] = grob->AddProperty(kPropertyNames[eHideExtension], "", false, mode);
  m_hideExtension = false;
  m_handles[eShowImage] = grob->AddProperty(kPropertyNames[eShowImage], "", false, mode);
  m_showImage = false;
  // The caption has no cached member: ShowLoadMode writes it when the load mode is written.
  m_handles[eCaptionText] = grob->AddProperty(kPropertyNames[eCaptionText], "", "", kTextLength, mode);
}

// Properties already gone (removed by someone else) are skipped.
void CFileSelectorBase::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  for (const char* name : kPropertyNames) {
    if (Grob() != nullptr && Grob()->ExistProperty(name, nullptr)) Grob()->RemoveProperty(name);
  }
  m_handles.fill(0);
}

// ---- Init ---------------------------------------------------------------------------------------

void CFileSelectorBase::Init() {
  CEventProcessor::Init();
  // The order in Init matters. FillFileList comes last because emptying the list can send a
  // selection back into SelectEntry, which by then needs the children, the list handles, the
  // events and the preview.
  m_parts.Find(Grob(), GetName());
  m_optionalParts.Find(Grob(), GetName(), false);
  if (IGrob* list = Part("FileList")) TakeListHandles(list);
  for (int event = 0; event < eEventCount; ++event) m_events[event] = Grob()->AddEvent(kEventNames[event], "");
  if (IGrob* caption = Part("Caption")) {
    caption->CreatePropertyLink("sText", InstanceId(), kPropertyNames[eCaptionText]);
  }
  m_preview.Take(m_optionalParts.Get("Image"), m_previewHandles);
  if (IGrob* editBox = Part("EditBox")) {
    // No code here reads the box's text: Accept works on the selected-file property, which this
    // link ties to the box.
    editBox->CreatePropertyLink("EditBoxData.sText", InstanceId(), kPropertyNames[eSelectedFile]);
  }
  // The mask, the folder and the browse flag must be read before FillFileList, which lists from
  // the cached members.
  ReadCache();
  AttachToChildren();
  FillFileList();
}

// The rest keep what AddProperties or the notifications gave them.
void CFileSelectorBase::ReadCache() {
  m_mask = ReadText(Grob(), m_handles[eMask]);
  m_currentDir = ReadText(Grob(), m_handles[eCurrentDir]);
  m_loadMode = ReadBool(Grob(), m_handles[eLoadMode], m_loadMode);
  m_showImage = ReadBool(Grob(), m_handles[eShowImage], m_showImage);
  m_browseFolders = ReadBool(Grob(), m_handles[eBrowseFolders], m_browseFolders);
  m_hideExtension = ReadBool(Grob(), m_handles[eHideExtension], m_hideExtension);
}

void CFileSelectorBase::AttachChild(const char* child, const char* event, const char* message) {
  if (IGrob* part = Part(child)) part->AttachToEvent(event, message, InstanceId());
}

// ---- Messages -----------------------------------------------------------------------------------

void CFileSelectorBase::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                       ULong& priority) {
  DescribeMessage(m_messages, index, name, id, parameterComponent, priority);
}

void CFileSelectorBase::Invoke(ULong index, Long parameter) {
  // The base's messages pass even while the dialog is disabled; the check below holds back its
  // own. With four own messages, indices eGUIMessageCount to eGUIMessageCount + 3 go through and
  // the next one is dropped.
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (IsDisabled() || index >= eGUIMessageCount + m_messages.size()) return;
  AutoPtr<IGrob> sender(GrobById(parameter));
  OnOwnMessage(index, sender);
}

// ---- The listing and the selection ---------------------------------------------------------------

void CFileSelectorBase::FillFileList() {
  if (Part("FileList") == nullptr) return;
  const std::vector<CFolderEntry> entries = ListFolder(m_currentDir, m_mask, m_browseFolders);
  // ListFolder puts folders before files, so the count stops at the first file: "../", "Maps",
  // "a.tga" gives 1, and a listing of files alone gives -1.
  Long lastFolder = -1;
  while (lastFolder + 1 < static_cast<Long>(entries.size()) && entries[lastFolder + 1].IsFolder()) ++lastFolder;
  // Set before FillList, since a selection arriving during the refill is compared with it.
  m_lastFolderIndex = lastFolder;
  FillList(entries);
}

void CFileSelectorBase::SelectEntry(Long index, const std::string& text) {
  // The test for -1 is needed because -1 is never greater than m_lastFolderIndex, so an empty
  // selection would otherwise count as a folder. With a last folder index of 1, entry 1 is a
  // folder and entry 2 a file.
  if (index != -1 && index <= m_lastFolderIndex) {
    WriteFolderSelection(true);
  } else if (m_folderSelection) {
    WriteFolderSelection(false);
  }
  // Preview reads m_selectedFile, which gets the new name through Notify during this write, so the
  // write must come first. The owner is told last, when flag, name and preview agree.
  Grob()->SetProperty(m_handles[eSelectedFile], text.c_str());
  Preview();
  InvokeOnParent("FileSelected");
  Grob()->ThrowEvent(m_events[eFileSelectedEvent], -1);
}

void CFileSelectorBase::WriteFolderSelection(bool folder) {
  m_folderSelection = folder;
  Grob()->SetProperty(m_handles[eFolderSelection], folder);
}

// The folder is read from the grob: the owner may have written it without a refill yet.
void CFileSelectorBase::Preview() {
  if (m_showImage && !m_folderSelection && IsImageFile(m_selectedFile)) {
    // The parts are joined without a separator, so the folder has to end with "/": "Dat/GUI/" and
    // "logo.tga" give "Dat/GUI/logo.tga".
    m_preview.Show(ReadText(Grob(), m_handles[eCurrentDir]) + m_selectedFile);
  } else {
    m_preview.Clear();
  }
}

// ---- OK and Cancel ------------------------------------------------------------------------------

void CFileSelectorBase::Accept(AcceptedBy by) {
  // Folders are handled before the name check, which would refuse "../" for its separator.
  if (m_folderSelection) return WalkIntoSelectedFolder();
  if (!IsNameInsideFolder(m_selectedFile)) return;
  const bool okButton = by == AcceptedBy::eOkButton;
  if (okButton && IsInModal()) EndModal();
  if (okButton && !m_loadMode && m_autoAddExtension) {
    // Written before "OKButton" is sent, so the owner reads the finished name: with the mask
    // "*.bmp", "photo.tga" becomes "photo.bmp".
    Grob()->SetProperty(m_handles[eSelectedFile], WithMaskExtension(m_selectedFile, m_mask).c_str());
  }
  InvokeOnParent("OKButton");
  Grob()->ThrowEvent(m_events[eOKButtonEvent], -1);
  if (!okButton && IsInModal()) EndModal();
}

// Only names the list gave go down a level: the owner may have written any name meanwhile. Any
// other name is no folder any more, and the next OK takes it as a file name.
void CFileSelectorBase::WalkIntoSelectedFolder() {
  const std::string entry = ReadText(Grob(), m_handles[eSelectedFile]);
  // The closing "/" is taken off for the check only, since IsNameInsideFolder refuses separators:
  // "Maps/" is tested as "Maps". A lone "/" leaves an empty text, which that check would accept,
  // so emptiness is tested separately.
  const std::string bare = !entry.empty() && entry.back() == '/' ? entry.substr(0, entry.size() - 1) : entry;
  if (entry != "../" && (bare.empty() || !IsNameInsideFolder(bare))) return WriteFolderSelection(false);
  // This write refills the list through OnPropertyWritten, and emptying the list can overwrite the
  // selected file; entry is a local copy for that reason. From "Dat/", the entry "GUI" leads to
  // "Dat/GUI/".
  Grob()->SetProperty(m_handles[eCurrentDir], FolderOfEntry(m_currentDir, entry).c_str());
  WriteFolderSelection(false);
  // Without this the folder's name could stay behind and the next OK would take it as a file name.
  Grob()->SetProperty(m_handles[eSelectedFile], "");
}

void CFileSelectorBase::Cancel() {
  // The owner hears of the cancel while the selected file still holds its name; the name is
  // cleared afterwards, and a modal run ends last.
  InvokeOnParent("CancelButton");
  Grob()->ThrowEvent(m_events[eCancelButtonEvent], -1);
  Grob()->SetProperty(m_handles[eSelectedFile], "");
  if (IsInModal()) EndModal();
}

void CFileSelectorBase::OnFileTextChanged(IGrob* sender) {
  if (sender != nullptr && sender == Part("EditBox") && m_folderSelection) WriteFolderSelection(false);
}

// ---- Modal runs ---------------------------------------------------------------------------------

void CFileSelectorBase::OnDoModal(IGrob* message) {
  CEventProcessor::OnDoModal(message);
  const ReprHdls& handles = Handles();
  // Undoes what EndModal wrote when the dialog was last closed.
  if (handles.disabled != 0) Grob()->SetProperty(handles.disabled, false);
  if (handles.visible != 0) Grob()->SetProperty(handles.visible, true);
  if (IGrob* editBox = Part("EditBox")) {
    InvokeOn(WindowManagerGrob(), "SetFocusMsg", static_cast<Long>(editBox->GetInstanceID()));
  }
}

// A closed dialog is disabled and hidden.
void CFileSelectorBase::EndModal() {
  const ReprHdls& handles = Handles();
  if (handles.disabled != 0) Grob()->SetProperty(handles.disabled, true);
  if (handles.visible != 0) Grob()->SetProperty(handles.visible, false);
  CEventProcessor::EndModal();
}

void CFileSelectorBase::OnEnabled() {
  CEventProcessor::OnEnabled();
  InvokeOnWindowManager("SetFocusMsg");
}

// ---- Notifications ------------------------------------------------------------------------------

CFileSelectorBase::ListenerRetInfo CFileSelectorBase::Notify(const FastString& key, Core::INotifier* notifier,
                                                             Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong handle = OwnPropertyWritten(key, Grob(), info);
  // Handle 0 must not get through: after RemoveProperties all stored handles are 0, and it would
  // match the mask's branch and start a refill.
  if (handle != 0) OnPropertyWritten(handle);
  return eContinue;
}

void CFileSelectorBase::OnPropertyWritten(ULong handle) {
  IGrob* grob = Grob();
  if (handle == m_handles[eMask]) {
    m_mask = ReadText(grob, handle);
    FillFileList();
  } else if (handle == m_handles[eSelectedFile]) {
    m_selectedFile = ReadText(grob, handle);
  } else if (handle == m_handles[eCurrentDir]) {
    m_currentDir = ReadText(grob, handle);
    // The old and new folder are not compared, so a notified write of the same folder lists it
    // afresh.
    FillFileList();
  } else if (handle == m_handles[eLoadMode]) {
    m_loadMode = ReadBool(grob, handle, m_loadMode);
    ShowLoadMode();
  } else if (handle == m_handles[eBrowseFolders]) {
    const bool browse = ReadBool(grob, handle, m_browseFolders);
    // An unchanged flag returns early, which spares a refill and the loss of the current selection
    // that comes with it.
    if (browse == m_browseFolders) return;
    m_browseFolders = browse;
    FillFileList();
  } else if (handle == m_handles[eAutoAddExtension]) {
    m_autoAddExtension = ReadBool(grob, handle, m_autoAddExtension);
  } else if (handle == m_handles[eShowImage]) {
    // Only the flag changes here; the preview box follows at the next SelectEntry.
    m_showImage = ReadBool(grob, handle, m_showImage);
  } else if (handle == m_handles[eHideExtension]) {
    m_hideExtension = ReadBool(grob, handle, m_hideExtension);
  }
}

// A load dialog has no name box: the name comes from the list.
void CFileSelectorBase::ShowLoadMode() {
  // Replaces whatever caption text the property held.
  Grob()->SetProperty(m_handles[eCaptionText], m_loadMode ? kLoadCaption : kSaveCaption);
  if (IGrob* editBox = Part("EditBox")) {
    editBox->SetProperty("LocalState.bDisabled", m_loadMode);
    editBox->SetProperty("LocalState.bVisible", !m_loadMode);
  }
}

}  // namespace Varnoth::Wexel
