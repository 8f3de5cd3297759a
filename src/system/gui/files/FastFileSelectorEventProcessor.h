#pragma once
// The file dialog on a text list: its "FileList" holds strings, "../" and folders with a closing
// "/" before the files, refilled through one reusable item grob. A double click on an entry is an
// OK. The rest is the dialogs' shared behaviour (FileSelectorBase.h).
#include "files/FileSelectorBase.h"

namespace Varnoth::Wexel {

class CFastFileSelectorEventProcessor : public CFileSelectorBase {
public:
  static constexpr ULong implID = 898560;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CFastFileSelectorEventProcessor";

  // Its own messages, after the base's; each carries the sender's instance id.
  enum Message : ULong {
    eFileSelectedMsg = eGUIMessageCount, eOKButtonMsg, eCancelButtonMsg, eFileTextChangedMsg, eMessageCount
  };

  CFastFileSelectorEventProcessor();
  const char* GetName() override { return "CFastFileSelectorEventProcessor"; }
  ULong GetNumMessages() override { return eMessageCount; }

protected:
  ~CFastFileSelectorEventProcessor() override = default;

  void TakeListHandles(Voxadel::IGrob* list) override;
  void AttachToChildren() override;
  void FillList(const std::vector<CFolderEntry>& entries) override;
  void OnOwnMessage(ULong index, Voxadel::IGrob* sender) override;

private:
  void OnFileSelected(Voxadel::IGrob* sender);
  void OnOKButton(Voxadel::IGrob* sender);
  void OnCancelButton(Voxadel::IGrob* sender);

  ULong m_selectedTextHandle = 0;
  ULong m_selectedIndexHandle = 0;
};

}  // namespace Varnoth::Wexel
