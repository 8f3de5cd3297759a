#pragma once
// The combo box: an edit box "EditBox" showing the chosen text, a check button "ListOpener" that
// opens and closes the drop-down, and a grob list "List" of check items under a selection group.
// Checking the opener shows the list and makes the combo box 120 base units high; unchecking hides
// it again at 20. When exactly one item is checked, the edit box follows that item's text (typing
// renames it) and the opener is unchecked, which closes the list. Only the item chosen last is
// followed: choosing another lets the previous one go first, so that its text stays its own.
// "ComboBoxData.bEditable" enables or disables the edit box. A combo box lacking a part does
// without it and says so once at Init.
#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class IGrobList;

class CComboBoxEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 53528;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CComboBoxEventProcessor";

  // Its own messages, after the base's; each carries the sender's instance id.
  enum Message : ULong {
    eCheckedMsg = eGUIMessageCount, eUncheckedMsg, eChageTextMsg, eSelectionChangedMsg, eMessageCount
  };

  const char* GetName() override { return "CComboBoxEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  // Nothing at all while the combo box is disabled, not even the base's messages.
  void Invoke(ULong index, Long parameter) override;
  // A write of "ComboBoxData.iSelectedItem" goes no further than the combo box.
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

protected:
  ~CComboBoxEventProcessor() override = default;

private:
  void Open(Voxadel::IGrob* sender);
  void Close(Voxadel::IGrob* sender);
  void ShowList(bool shown);
  // The one checked item of the list, or null when none or several are checked.
  Voxadel::IGrob* SoleCheckedItem() const;
  void Choose();
  // The edit box follows `item`'s text from now on, and no longer the item chosen before.
  void FollowItem(Voxadel::IGrob* item);
  void ReleaseFollowedItem();
  IGrobList* List() const;

  CNamedChildren m_parts{"EditBox", "ListOpener", "List"};
  ULong m_selectedItemHandle = 0;
  ULong m_editableHandle = 0;
  ULong m_followedItem = 0;  // instance id: the item may go while the combo box lives
};

}  // namespace Varnoth::Wexel
