/*
 * Runs a tree view: it turns messages into changes to the items below it, records which item is
 * checked and stacks the top-level items on paint. Invoke resolves the parameter to a grob and Run
 * picks the handler; most handlers then read an item message's fields through Named to find the
 * item meant. Expanding, collapsing and checking are passed on as messages that the items carry
 * out themselves. Checks come back up as "Checked" and "Unchecked", where m_checking separates an
 * uncheck the tree caused from one that is news to the parent.
 */
#include "trees/TreeViewEventProcessor.h"

#include <array>
#include <iterator>

#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "Voxadel/PropertyTypes.h"
#include "Wexel/OwnPropertyWrite.h"
#include "trees/TreeGeometry.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kItemMessage = "ItemMessageGrob.GrobComponent.qxx";
struct OwnMessage {
  const char* name;
  const char* parameterComponent;
};
// In the order of the Message enumeration.
constexpr OwnMessage kMessages[] = {{"Checked", ""},          {"Unchecked", ""},
                                    {"AddItem", kItemMessage}, {"RemoveItem", kItemMessage},
                                    {"ExpandItem", kItemMessage}, {"CollapseItem", kItemMessage},
                                    {"ClearMsg", ""},          {"MoveItem", kItemMessage},
                                    {"AllExpanded", kItemMessage}, {"AllCollapsed", kItemMessage},
                                    {"SelectItem", kItemMessage}};
// Derived from kMessages at compile time, so that names and parameter components can't get out of
// step; DescribeMessage takes the names alone.
constexpr auto kMessageNames = [] {
  std::array<const char*, std::size(kMessages)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kMessages[i].name;
  return names;
}();

constexpr const char* kCheckedProperty = "TreeViewData.iCheckedItem";
constexpr const char* kItemFileProperty = "TreeViewData.sTreeItemGrobFile";
constexpr const char* kDefaultItemFile = "Dat/GUI/Grobs/Instances/TreeItem.Grob.qxx";
constexpr Long kMaxInstanceId = 1000000;
constexpr ULong kMaxFileLength = 256;

// A message or item grob that lacks the field is left as it is.
void WriteField(IGrob* grob, const char* name, Long value) {
  if (grob->GetPropertyHandle(name) != 0) grob->SetProperty(name, value);
}
void WriteField(IGrob* grob, const char* name, const std::string& value) {
  if (grob->GetPropertyHandle(name) != 0) grob->SetProperty(name, value.c_str());
}

}  // namespace

void CTreeViewEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_checkedItem = 0;
  m_checkedHandle = Grob()->AddProperty(kCheckedProperty, "", Long{0}, Long{0}, kMaxInstanceId, mode);
  m_itemFile = kDefaultItemFile;
  m_itemFileHandle = Grob()->AddProperty(kItemFileProperty, "", kDefaultItemFile, kMaxFileLength, mode);
}

void CTreeViewEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  IGrob* grob = Grob();
  // Each handle is zeroed even when its property is already gone, so a second call finds nothing
  // to remove and later writes by handle are skipped.
  for (ULong* handle : {&m_itemFileHandle, &m_checkedHandle}) {
    if (grob != nullptr && *handle != 0 && grob->GetPropertyName(*handle) != nullptr) grob->RemoveProperty(*handle);
    *handle = 0;
  }
  m_checkedItem = 0;
}

void CTreeViewEventProcessor::Init() {
  CEventProcessor::Init();
  // m_itemFile is a copy of the property. Reading it here picks up a path set since AddProperties
  // put in the default; Notify keeps the copy current afterwards.
  ReadItemFile();
}

void CTreeViewEventProcessor::ReadItemFile() {
  if (m_itemFileHandle != 0) Grob()->GetProperty(m_itemFileHandle, m_itemFile);
}

Core::INotifyListener::ListenerRetInfo CTreeViewEventProcessor::Notify(const FastString& key,
                                                                      Core::INotifier* notifier,
                                                                      Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  if (written != 0 && written == m_itemFileHandle) ReadItemFile();
  return eContinue;
}

void CTreeViewEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                             std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
  // The tree's own messages are numbered after the base's while the table starts at 0: index
  // eGUIMessageCount + 2 reads entry 2, "AddItem".
  if (index >= eGUIMessageCount) parameterComponent = kMessages[index - eGUIMessageCount].parameterComponent;
}

void CTreeViewEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index >= eMessageCount) return;
  // "ClearMsg" uses no grob, so its parameter is not looked up. For the others the pointer holds
  // the grob until the handler returns, even if the handler removes it from its container.
  AutoPtr<IGrob> found(index == eClearMsg ? nullptr : GrobById(parameter));
  Run(index, found);
}

void CTreeViewEventProcessor::Run(ULong index, IGrob* parameter) {
  switch (static_cast<Message>(index)) {
    case eChecked: return OnChecked(parameter);
    case eUnchecked: return OnUnchecked();
    case eAddItem: return AddItem(parameter);
    case eRemoveItem: return RemoveItem(parameter);
    case eExpandItem: return PassToItem(parameter, "ExpandMsg");
    case eCollapseItem: return PassToItem(parameter, "Collapse");
    case eClearMsg: return ClearItems();
    case eMoveItem: return MoveItem(parameter);
    case eAllExpanded: return PassToSubtrees(parameter, "AllExpanded");
    case eAllCollapsed: return PassToSubtrees(parameter, "AllCollapsed");
    case eSelectItem: return SelectItem(parameter);
    case eMessageCount: return;
  }
}

IGrob* CTreeViewEventProcessor::Named(IGrob* message, const CItemFields& fields) const {
  // The search by data or text starts at the tree's own grob; an id goes to the grob manager and
  // is not limited to this tree.
  return FindNamedItem(GrobManager(), Grob(), ReadItemKey(message, fields));
}

// The parent's fields are written back to the message whatever the item; an existing grob goes to
// the top level (unless it holds the tree), a new one under the parent.
void CTreeViewEventProcessor::AddItem(IGrob* message) {
  if (message == nullptr) return;
  const CItemKey item = ReadItemKey(message, kItemFields);
  AutoPtr<IGrob> parent(Named(message, kParentFields));
  // The tree itself stands in as parent when the message names none, or one that isn't found: the
  // message then gets the tree's id, data 0 and an empty text.
  CItemKey parentKey{static_cast<Long>(InstanceId()), 0, ""};
  if (parent != nullptr && parent != Grob()) {
    parentKey.id = static_cast<Long>(parent->GetInstanceID());
    parent->GetProperty("TreeItemData.iItemData", parentKey.data);
    parent->GetProperty("TreeItemData.sItemText", parentKey.text);
  }
  WriteField(message, kParentFields.data, parentKey.data);
  WriteField(message, kParentFields.text, parentKey.text);
  WriteField(message, kParentFields.id, parentKey.id);
  // Without an item id a new item is made from the message's data and text. With one, those two
  // are ignored and the existing grob is added.
  if (item.id == 0) return CreateItem(message, item, static_cast<ULong>(parentKey.id));
  AutoPtr<IGrob> existing(GrobById(item.id));
  Voxadel::IGrobContainer* own = GrobContainerOf(Grob());
  if (own != nullptr && CanHold(Grob(), existing)) own->AddSubGrob(existing);
}

void CTreeViewEventProcessor::CreateItem(IGrob* message, const CItemKey& item, ULong parent) {
  AutoPtr<IGrob> made;
  GrobManager()->LoadInstance(made, parent, m_itemFile.c_str(), item.text.c_str(), 0);
  // After a failed load the message's item id stays 0, which tells the sender that nothing was
  // made.
  if (made == nullptr) return;
  WriteField(made, "TreeItemData.iItemData", item.data);
  WriteField(made, "TreeItemData.sItemText", item.text);
  WriteField(message, kItemFields.id, static_cast<Long>(made->GetInstanceID()));
}

// The tree view never removes or moves itself, nor what holds it.
void CTreeViewEventProcessor::RemoveItem(IGrob* message) {
  AutoPtr<IGrob> item(Named(message, kItemFields));
  // CanHold serves as the guard here: it is false for null, for the tree itself and for a grob
  // that holds the tree.
  if (!CanHold(Grob(), item) || item->GetParent() == nullptr) return;
  item->GetParent()->RemoveSubGrob(item);
}

// Removed first, so that a move onto its own parent puts the item last. A new parent that could
// not take the item (it is the item or lies below it, or holds no grobs) leaves it where it is.
void CTreeViewEventProcessor::MoveItem(IGrob* message) {
  AutoPtr<IGrob> item(Named(message, kItemFields));
  if (!CanHold(Grob(), item)) return;
  AutoPtr<IGrob> parent(Named(message, kParentFields));
  // A parent that is not named or not found means the top level.
  if (parent == nullptr) parent = Grob();
  Voxadel::IGrobContainer* target = GrobContainerOf(parent);
  // Both checks come before the removal, because an item already taken out would be left without a
  // parent if the target then refused it. Moving item 5 under its own child 8 stops here.
  if (target == nullptr || !CanHold(parent, item)) return;
  // The item pointer above keeps the item alive between leaving the old container and entering the
  // new one.
  if (Voxadel::IGrobContainer* current = item->GetParent()) current->RemoveSubGrob(item);
  target->AddSubGrob(item);
}

void CTreeViewEventProcessor::PassToItem(IGrob* message, const char* itemMessage) {
  IGrob* item = Named(message, kItemFields);
  if (item != nullptr && item->ExistMessage(itemMessage)) InvokeOn(item, itemMessage, -1);
}

// The item the message names, or, when it names none, every top-level item.
void CTreeViewEventProcessor::PassToSubtrees(IGrob* message, const char* itemMessage) {
  const Long sender = static_cast<Long>(InstanceId());
  if (IGrob* item = Named(message, kItemFields)) {
    if (item->ExistMessage(itemMessage)) InvokeOn(item, itemMessage, sender);
    return;
  }
  // The list is complete before the first message goes out, so a handler that adds or removes
  // items doesn't disturb the walk.
  for (const CPlacedGrob& top : PlacedSubGrobs(Grob())) {
    if (top.grob->ExistMessage(itemMessage)) InvokeOn(top.grob, itemMessage, sender);
  }
}

void CTreeViewEventProcessor::SelectItem(IGrob* message) {
  IGrob* item = Named(message, kItemFields);
  // Nothing is recorded here. The item hands "CheckMsg" to its linked grob, and the selection
  // changes once a "Checked" climbs back to OnChecked.
  if (item != nullptr && item->ExistMessage("CheckMsg")) InvokeOn(item, "CheckMsg", static_cast<Long>(InstanceId()));
}

// The checked item stays recorded: it may come back.
void CTreeViewEventProcessor::ClearItems() {
  if (Voxadel::IGrobContainer* container = GrobContainerOf(Grob())) container->ClearSubGrobs();
}

// The item checked before is unchecked first; its "Unchecked", which comes back meanwhile, is no
// news to the parent. The checked item checked once more stays checked.
void CTreeViewEventProcessor::OnChecked(IGrob* item) {
  if (item == nullptr) return;
  // Sets the flag for the rest of OnChecked and clears it on leaving, however that happens. It
  // must be set before "UncheckMsg" goes out, since the answer can arrive during that call.
  struct Checking {
    bool& flag;
    explicit Checking(bool& checking) : flag(checking) { flag = true; }
    ~Checking() { flag = false; }
  } checking(m_checking);
  IGrob* previous = m_checkedItem != 0 ? GrobById(static_cast<Long>(m_checkedItem)) : nullptr;
  // With item 12 recorded and 15 checked, 12 gets "UncheckMsg", its "Unchecked" is ignored in
  // OnUnchecked, and then 15 is recorded: the parent hears one "SelectionChanged", not a first one
  // for 0. Comparing with item keeps a repeated check from unchecking the item itself.
  if (previous != nullptr && previous != item && previous->ExistMessage("UncheckMsg")) {
    InvokeOn(previous, "UncheckMsg", static_cast<Long>(InstanceId()));
  }
  RecordChecked(item->GetInstanceID());
}

void CTreeViewEventProcessor::OnUnchecked() {
  // An uncheck that the tree did not cause leaves nothing checked, recorded as 0.
  if (!m_checking) RecordChecked(0);
}

void CTreeViewEventProcessor::RecordChecked(ULong item) {
  // Field and property are written before the parent is told, so a parent that reads the property
  // in its handler finds the new id.
  m_checkedItem = item;
  if (m_checkedHandle != 0) Grob()->SetProperty(m_checkedHandle, static_cast<Long>(item));
  InvokeOnParent("SelectionChanged");
}

// The top-level items one under the other, each as high as its own paint leaves it.
void CTreeViewEventProcessor::OnPaint(IGrob*) {
  float y = 0;
  for (const CPlacedGrob& top : PlacedSubGrobs(Grob())) {
    // Painted before its height is read, because an item sets its height in its own paint. Heights
    // of 20 and 65 put the items at y 0 and 20, and a third at 85; the other order would stack by
    // the previous frame's heights.
    PaintIfListed(top.grob, InstanceId());
    SetPositionAt(top.grob, top.handles.position, {0, y, 0});
    y += FloatAt(top.grob, top.handles.height);
  }
}

}  // namespace Varnoth::Wexel
