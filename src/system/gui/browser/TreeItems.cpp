// Items added to a tree view through its item message grob.
#include "browser/TreeItems.h"

#include "Voxadel/IGrobManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kTemplate = "ItemMessageGrob.GrobTemplate.qxx";
constexpr const char* kMessageName = "ItemMsgGrob";
constexpr const char* kAddItem = "AddItem";

}  // namespace

// One message grob serves every Add, so its handles are looked up once here. If the template makes
// no grob, the handles stay as they were and Add returns null.
void CTreeItems::Start(Voxadel::IGrobManager& manager) {
  manager.CreateFromTemplate(m_message, 0, kTemplate, kMessageName);
  if (m_message == nullptr) return;
  m_dataHandle = m_message->GetPropertyHandle("iItemData");
  m_itemHandle = m_message->GetPropertyHandle("iItemGrobID");
  m_textHandle = m_message->GetPropertyHandle("sItemText");
  m_parentHandle = m_message->GetPropertyHandle("iParentID");
}

IGrob* CTreeItems::Add(Voxadel::IGrobManager& manager, IGrob* treeView, ULong parentId, const char* text) {
  if (m_message == nullptr || treeView == nullptr || !treeView->ExistMessage(kAddItem)) return nullptr;
  m_message->SetProperty(m_parentHandle, static_cast<Long>(parentId));
  // Cleared before each call because the grob is reused: if the last item was 57 and the tree view
  // now makes none, the read below must find 0 and not 57.
  m_message->SetProperty(m_itemHandle, Long{0});
  m_message->SetProperty(m_textHandle, text);
  m_message->SetProperty(m_dataHandle, Long{0});
  // The new item's id is read straight after this call, so the tree view has to write it before
  // Invoke returns.
  treeView->Invoke(kAddItem, static_cast<Long>(m_message->GetInstanceID()));
  Long item = 0;
  m_message->GetProperty(m_itemHandle, item);
  return item > 0 ? manager.GetGrobByInstanceID(static_cast<ULong>(item)) : nullptr;
}

void CTreeItems::Stop() { m_message = nullptr; }

}  // namespace Varnoth::Wexel
