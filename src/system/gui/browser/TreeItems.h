#pragma once
// A tree view filled the way any grob fills it: an item message grob (from the template
// "ItemMessageGrob.GrobTemplate.qxx") written and handed to the tree view's "AddItem", which
// writes back the instance id of the item it made.
#include "BaseObject.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Varnoth::Wexel {

class CTreeItems {
public:
  // Makes the item message grob and takes its handles.
  void Start(Voxadel::IGrobManager& manager);
  // The item message grob as the tree view reads it; null before Start.
  Voxadel::IGrob* MessageGrob() const { return m_message; }
  // A new item showing `text` under the item `parentId` (the tree view's own id for a top-level
  // item); null when the tree view made none (it lacks "AddItem", or its item file failed).
  Voxadel::IGrob* Add(Voxadel::IGrobManager& manager, Voxadel::IGrob* treeView, ULong parentId, const char* text);
  void Stop();

private:
  AutoPtr<Voxadel::IGrob> m_message;
  ULong m_parentHandle = 0;
  ULong m_itemHandle = 0;
  ULong m_textHandle = 0;
  ULong m_dataHandle = 0;
};

}  // namespace Varnoth::Wexel
