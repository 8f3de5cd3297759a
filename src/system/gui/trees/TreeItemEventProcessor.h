#pragma once
// One node of a tree: a panel holding its toggle "TreeLink" (a check button whose pressed state is
// the item's "TreeItemData.bExpanded"), its "LinkedGrob" (what the row shows; a text shows
// "TreeItemData.sItemText") and any number of child items below them. On "PaintMsg" it lays out
// its row and, expanded, its children under the row, indented by 20; collapsed children are put
// aside and hidden. It sets its own size so that its parent can stack it. Checks of its linked
// grob go up the tree with its own id, checks of nested items with theirs. An item file without
// one of its two parts does without it, with one warning at Init.
#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"
#include "trees/TreeGeometry.h"

namespace Varnoth::Wexel {

class CTreeItemEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 547059;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CTreeItemEventProcessor";

  // Its own messages, after the base's; each takes an instance id, which only "Checked",
  // "Unchecked" and "SetLinkedGrob" use.
  enum Message : ULong {
    eChecked = eGUIMessageCount, eUnchecked, eExpandMsg, eCollapse, eShowItem, eCheckMsg, eUncheckMsg, eClearMsg,
    eSetLinkedGrob, eAllExpanded, eAllCollapsed, eMessageCount
  };

  const char* GetName() override { return "CTreeItemEventProcessor"; }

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
  ~CTreeItemEventProcessor() override = default;
  // The rows of a tree keep the order they were built in.
  bool RaisesFocusedChild() const override { return false; }

private:
  enum Property { eItemData, eItemText, eExpanded, ePropertyCount };

  void Run(ULong index, Voxadel::IGrob* sender);
  // "Checked" or "Unchecked" from `sender`, passed to the parent with the id of the item checked.
  void PassUp(const char* message, Voxadel::IGrob* sender);
  void SetExpanded(bool expanded);
  void ShowItem();
  void ClearChildren();
  void SetLinkedGrob(Voxadel::IGrob* grob);
  // Expanded or collapsed, and the same down the whole subtree.
  void SetAllExpanded(bool expanded, const char* message);
  void LinkText(Voxadel::IGrob* linked);
  void LinkToggle(Voxadel::IGrob* toggle);
  bool IsRowPart(Voxadel::IGrob* grob) const;
  // The children of the item: every sub-grob but the two parts, held, with their handles.
  std::vector<CPlacedGrob> Children() const;
  // The bottom and right edge of the row (toggle and linked grob).
  void MeasureRow(float& bottom, float& right);

  CNamedChildren m_parts{"LinkedGrob", "TreeLink"};
  AutoPtr<Voxadel::IGrob> m_linked;
  AutoPtr<Voxadel::IGrob> m_toggle;
  ReprHdls m_linkedHandles{};
  ReprHdls m_toggleHandles{};
  ULong m_handles[ePropertyCount] = {};
  bool m_expanded = false;
};

}  // namespace Varnoth::Wexel
