#pragma once
// The older file dialog, on a list widget: its "FileList" holds one check-text grob per entry
// ("../", then the folders by their bare names, then the files, each named in its tooltip too),
// loaded afresh at each refill. The list tells the dialog of a selection ("SelectionChanged") and a
// double click ("DblClicked") itself; both buttons arrive as "ButtonMsg". A double click on the
// selected file accepts it, telling the owner before the modal run ends and keeping the name as it
// is. The rest is the dialogs' shared behaviour (FileSelectorBase.h).
#include "files/FileSelectorBase.h"

namespace Varnoth::Wexel {

class CFileSelectorEventProcessor : public CFileSelectorBase {
public:
  static constexpr ULong implID = 509888;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CFileSelectorEventProcessor";

  // Its own messages, after the base's; each carries the sender's instance id (for a double click,
  // the item's).
  enum Message : ULong {
    eSelectionChangedMsg = eGUIMessageCount, eButtonMsg, eFileTextChangedMsg, eDblClickedMsg, eMessageCount
  };

  CFileSelectorEventProcessor();
  const char* GetName() override { return "CFileSelectorEventProcessor"; }
  ULong GetNumMessages() override { return eMessageCount; }

protected:
  ~CFileSelectorEventProcessor() override = default;

  void TakeListHandles(Voxadel::IGrob* list) override;
  void AttachToChildren() override;
  void FillList(const std::vector<CFolderEntry>& entries) override;
  void OnOwnMessage(ULong index, Voxadel::IGrob* sender) override;

private:
  void AddEntry(Voxadel::IGrob* list, const CFolderEntry& entry);
  void OnSelectionChanged(Voxadel::IGrob* sender);
  void OnButtonMsg(Voxadel::IGrob* sender);
  void OnDblClicked(Voxadel::IGrob* item);
  Long SelectedItemId() const;

  ULong m_selectedIdHandle = 0;
  ULong m_selectedIndexHandle = 0;
};

}  // namespace Varnoth::Wexel
