#pragma once
// A group of check buttons: its grob's direct sub-grobs are the items. As radio buttons (one item
// checked at a time, which may be made never to empty) or as independent check boxes, the group
// keeps the last item touched in "SelectionData.iSelectedItem" (its place among the sub-grobs, −1
// for none) and "SelectionData.iSelectedItemID" (its instance id, 0 for none), unchecks the
// others itself and tells its parent "SelectionChanged". A program selects by writing either
// property. The group holds no list of its own: it looks at its sub-grobs each time.
#include <array>

#include "Wexel/EventProcessor.h"

namespace Varnoth::Wexel {

class CSelectionGroupEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 330933;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CSelectionGroupEventProcessor";

  // Its own messages, after the base's; each carries the item's instance id.
  enum Message : ULong { eItemCheckedMsg = eGUIMessageCount, eItemUncheckedMsg, eItemDblClickedMsg, eMessageCount };

  const char* GetName() override { return "CSelectionGroupEventProcessor"; }

  void ReConnectToGrob(Voxadel::IGrob* grob, const char* prefix) override;
  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

protected:
  ~CSelectionGroupEventProcessor() override = default;
  void OnAddedSubGrob(Voxadel::IGrob* item) override;
  // The items' order is the order of the index.
  bool RaisesFocusedChild() const override { return false; }

  virtual void OnItemChecked(Voxadel::IGrob* item);
  virtual void OnItemUnchecked(Voxadel::IGrob* item);
  virtual void OnItemDblClicked(Voxadel::IGrob* item);
  // The selection as the index or the id property names it now.
  virtual void SelectByIndex();
  virtual void SelectByID();

private:
  enum Property { eMultipleSelection, eAlwaysSelected, eSelectedItem, eSelectedItemID, ePropertyCount };
  enum Event { eSelectionChangedEvent, eDoubleClickedItemEvent, eEventCount };

  Voxadel::IGrobContainer* Items() const;
  ULong ItemCount() const;
  // Whether `grob` is one of the group's own items now.
  bool IsItem(Voxadel::IGrob* grob) const;
  // The three attachments that bring an item's clicks to the group.
  void Listen(Voxadel::IGrob* item);
  // The two selection properties, under the guard that keeps their notifications from selecting.
  void WriteSelection(Long index, Long id);
  // The selection named by an index or id that names no item: every item unchecked, then the
  // first checked again or the selection emptied.
  void SelectNone();
  // "UncheckMsg" on every item, under the guard that keeps their unchecked messages from
  // changing the selection.
  void UncheckAllItems();
  void ReportChange();
  void ReadModes();

  std::array<ULong, ePropertyCount> m_handles{};
  std::array<ULong, eEventCount> m_events{};
  bool m_multipleSelection = false;
  bool m_alwaysSelected = false;
  bool m_clearingItems = false;
  bool m_writingSelection = false;
};

}  // namespace Varnoth::Wexel
