#pragma once
// A scrolling list: a panel holding the inner list of items (its child "List", normally a
// selection group of check-text items) and a vertical scroll bar (its child
// "VerticalScrollBar"). It shows "ListData.iNumShowItems" items from "ListData.iFirstItem" on,
// stacked 17 base units apart, hides the others, drives the scroll bar from the number of items
// and scrolls when the scroll bar moves. Clients fill it with "AddItemMsg", "RemoveItemMsg" and
// "ClearListMsg"; the inner list's selection shows in "ListData.iSelectedItem" and
// "ListData.iSelectedItemID", and its "SelectionChanged" and "DblClicked" reach the list's parent.
// A list whose file lacks a child does without it.
#include <array>

#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class CListEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 111878;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CListEventProcessor";

  // Its own messages, after the base's.
  enum Message : ULong {
    eSelectionChangedMsg = eGUIMessageCount, eScrollBarMoveMsg, eStartMoveMsg, eEndMoveMsg, eAddItemMsg,
    eRemoveItemMsg, eClearListMsg, eDblClickedMsg, eMessageCount
  };

  CListEventProcessor();
  const char* GetName() override { return "CListEventProcessor"; }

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
  ~CListEventProcessor() override = default;
  // The items' order is the display order.
  bool RaisesFocusedChild() const override { return false; }

  virtual void OnSelectionChanged(Voxadel::IGrob* innerList);
  virtual void OnScrollBarMove(Voxadel::IGrob* scrollBar);
  virtual void OnStartMove(Voxadel::IGrob*) {}
  virtual void OnEndMove(Voxadel::IGrob*) {}
  virtual void OnAddItem(Voxadel::IGrob* item);
  virtual void OnRemoveItem(Voxadel::IGrob* item);
  virtual void OnClearList(Voxadel::IGrob*);
  virtual void OnDblClicked(Voxadel::IGrob* item);

private:
  // In the order the list adds them.
  enum Property {
    eMultipleSelection, eAlwaysSelected, eNumShowItems, eFirstItem, eSelectedItem, eSelectedItemID, eTextSize,
    eTextHeight, eTextWidth, eUseDblClick, ePropertyCount
  };

  // The scroll bar's properties the list writes, 0 where the child lacks one.
  enum ScrollBarHandle { eScrollBarVisible, eScrollBarDisabled, eScrollValue, eScrollDelta, eScrollBarHandleCount };

  void Dispatch(ULong index, Voxadel::IGrob* grob);
  void TakeScrollBarHandles();
  Voxadel::IGrob* InnerList() const;
  Voxadel::IGrob* ScrollBar() const;
  Voxadel::IGrobContainer* Items() const;
  ULong ItemCount() const;
  // How many items lie beyond the window when it starts at the first: n − numShowItems.
  Long HiddenCount() const;
  // Shows the window of items, hides the others and sets the scroll bar up for them.
  void Layout();
  void PlaceItem(ULong index, bool shown, ULong row);
  void SetUpScrollBar();
  // Back to the first item, the scroll bar with it.
  void ScrollToStart();
  void WriteScrollValue(float value);
  void WriteScrollDelta();
  void LinkInnerList();
  void LinkDoubleClicks(Voxadel::IGrob* item);

  CNamedChildren m_children;
  std::array<ULong, ePropertyCount> m_handles{};
  Long m_numShowItems = 5;
  Long m_firstItem = 0;
  std::array<ULong, eScrollBarHandleCount> m_scrollBarHandles{};
};

}  // namespace Varnoth::Wexel
