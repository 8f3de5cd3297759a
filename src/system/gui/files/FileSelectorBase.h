#pragma once
// What the two file dialogs share: a panel that lists one folder of the virtual file system in its
// child "FileList", lets the user walk into sub-folders and back, pick or type ("EditBox") a name,
// previews image files ("Image") and reports the choice through its "FileSelectorData." properties,
// the messages "FileSelected", "OKButton" and "CancelButton" on its parent grob (with its own
// instance id) and the events "geFileSelected", "geOKButton" and "geCancelButton". The owner reads
// "FileSelectorData.sCurrentDir" followed by "FileSelectorData.sSelectedFile".
//
// Shown modally ("DoModalMsg") it captures the mouse and gives the name box the keyboard focus; it
// closes (disabled and hidden) at OK on a file or at Cancel. OK on a folder walks into it. A name
// that would leave the listed folder ("../x", "a/b", "C:x") is refused: the dialog stays open and
// the owner hears nothing. A dialog lacking a child does without it and says so once at Init.
//
// The caches follow "SetProp", which the grob delivers inside each write: a write of the selected
// file, the current folder or the mask is seen by the next line of the code that made it.
#include <array>
#include <span>
#include <string>

#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"
#include "files/FolderListing.h"
#include "files/ImagePreview.h"

namespace Varnoth::Wexel {

class CFileSelectorBase : public CEventProcessor {
public:
  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  // The dialog's own messages are dropped while it is disabled; each names the grob that sent it.
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;
  // An enabled dialog asks for the keyboard focus.
  void OnEnabled() override;

protected:
  // `messages` are the dialog's own, from index eGUIMessageCount on.
  CFileSelectorBase(std::span<const char* const> messages, CImagePreview::Handles previewHandles);
  ~CFileSelectorBase() override = default;

  void OnDoModal(Voxadel::IGrob* message) override;
  void EndModal() override;

  // ---- What each dialog does its own way ----
  // The FileList's selection handles, taken at Init.
  virtual void TakeListHandles(Voxadel::IGrob* list) = 0;
  // The children's events attached to the dialog's messages.
  virtual void AttachToChildren() = 0;
  // Empties the FileList and fills it with `entries`.
  virtual void FillList(const std::vector<CFolderEntry>& entries) = 0;
  // One of the dialog's own messages, from `sender` (null when that grob is gone).
  virtual void OnOwnMessage(ULong index, Voxadel::IGrob* sender) = 0;

  // ---- What both dialogs do ----
  // Lists the current folder; the FileList's emptying reaches the dialog as an empty selection.
  void FillFileList();
  // The FileList's entry `index` (-1: none) with its text was selected.
  void SelectEntry(Long index, const std::string& text);
  // OK walks into the selected folder, or accepts the name: the modal run ends before the owner
  // hears "OKButton", and a save dialog adds the mask's extension. A double click on the older
  // dialog's list tells the owner first and keeps the name as it is.
  enum class AcceptedBy { eOkButton, eDoubleClick };
  void Accept(AcceptedBy by = AcceptedBy::eOkButton);
  void Cancel();
  // A typed name is always a file name.
  void OnFileTextChanged(Voxadel::IGrob* sender);
  void AttachChild(const char* child, const char* event, const char* message);

  Voxadel::IGrob* Part(const char* name) const { return m_parts.Get(name); }

private:
  // In the order AddProperties adds them.
  enum Property {
    eMask, eCurrentDir, eSelectedFile, eLoadMode, eFolderSelection, eBrowseFolders, eAutoAddExtension,
    eHideExtension, eShowImage, eCaptionText, ePropertyCount
  };
  enum Event { eFileSelectedEvent, eOKButtonEvent, eCancelButtonEvent, eEventCount };

  void OnPropertyWritten(ULong handle);
  void ShowLoadMode();
  void ReadCache();
  void WriteFolderSelection(bool folder);
  void WalkIntoSelectedFolder();
  void Preview();

  std::span<const char* const> m_messages;
  CNamedChildren m_parts{"FileList", "OKButton", "CancelButton", "EditBox", "Caption"};
  CNamedChildren m_optionalParts{"Image"};
  CImagePreview::Handles m_previewHandles;
  CImagePreview m_preview;
  std::array<ULong, ePropertyCount> m_handles{};
  std::array<ULong, eEventCount> m_events{};

  std::string m_mask;
  std::string m_currentDir;
  std::string m_selectedFile;
  bool m_loadMode = true;
  bool m_folderSelection = false;
  bool m_browseFolders = true;
  bool m_autoAddExtension = true;
  bool m_hideExtension = false;  // cached only: listed names keep their extensions
  bool m_showImage = false;
  // The list's index of the last "../" or folder entry, -1 when it lists none.
  Long m_lastFolderIndex = -1;
};

}  // namespace Varnoth::Wexel
