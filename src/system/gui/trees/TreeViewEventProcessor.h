#pragma once
// A tree: a panel whose sub-grobs are tree items, each of which may hold more. Other grobs drive
// it with item messages: they fill a message grob of the "ItemMessageGrob" template (the item and
// its parent, each by instance id, data or text) and invoke "AddItem", "RemoveItem", "MoveItem",
// "ExpandItem", "CollapseItem", "AllExpanded", "AllCollapsed" or "SelectItem" with its id. New
// items are loaded from "TreeViewData.sTreeItemGrobFile". On "PaintMsg" the top-level items are
// stacked from the top. At most one item is checked ("TreeViewData.iCheckedItem"); the parent
// hears "SelectionChanged" when that changes.
#include <string>

#include "Wexel/EventProcessor.h"
#include "trees/TreeSearch.h"

namespace Varnoth::Wexel {

class CTreeViewEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 954590;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CTreeViewEventProcessor";

  // Its own messages, after the base's. "Checked" and "Unchecked" take an item's instance id,
  // "ClearMsg" nothing, the others an item message grob's instance id.
  enum Message : ULong {
    eChecked = eGUIMessageCount, eUnchecked, eAddItem, eRemoveItem, eExpandItem, eCollapseItem, eClearMsg,
    eMoveItem, eAllExpanded, eAllCollapsed, eSelectItem, eMessageCount
  };

  const char* GetName() override { return "CTreeViewEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  void OnPaint(Voxadel::IGrob* message) override;

protected:
  ~CTreeViewEventProcessor() override = default;
  // The rows of a tree keep the order they were built in.
  bool RaisesFocusedChild() const override { return false; }

private:
  void Run(ULong index, Voxadel::IGrob* parameter);
  // The item (or parent) the message names, searched from the tree view's own grob.
  Voxadel::IGrob* Named(Voxadel::IGrob* message, const CItemFields& fields) const;
  void AddItem(Voxadel::IGrob* message);
  void CreateItem(Voxadel::IGrob* message, const CItemKey& item, ULong parent);
  void RemoveItem(Voxadel::IGrob* message);
  void MoveItem(Voxadel::IGrob* message);
  // `itemMessage` with -1 on the item the message names.
  void PassToItem(Voxadel::IGrob* message, const char* itemMessage);
  void PassToSubtrees(Voxadel::IGrob* message, const char* itemMessage);
  void SelectItem(Voxadel::IGrob* message);
  void ClearItems();
  void OnChecked(Voxadel::IGrob* item);
  void OnUnchecked();
  void RecordChecked(ULong item);
  void ReadItemFile();

  ULong m_checkedHandle = 0;
  ULong m_checkedItem = 0;
  ULong m_itemFileHandle = 0;
  std::string m_itemFile;
  bool m_checking = false;
};

}  // namespace Varnoth::Wexel
