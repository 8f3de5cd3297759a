#pragma once
// Finding tree items: below a root grob by item data or by item text, depth first in pre-order (a
// grob is compared before what it holds, and what it holds before its next sibling), and the item
// an item message names by instance id, data or text.
#include <string>

#include "BaseObject.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Varnoth::Wexel {

// The first grob in pre-order from `root` whose "TreeItemData.iItemData" is `data`, or null.
Voxadel::IGrob* FindItemByData(Voxadel::IGrob* root, Long data);
// The first grob in pre-order from `root` whose "TreeItemData.sItemText" is `text` (exact), or null.
Voxadel::IGrob* FindItemByText(Voxadel::IGrob* root, const std::string& text);

// How an item message names a grob: the names of its id, data and text fields.
struct CItemFields {
  const char* id;
  const char* data;
  const char* text;
};
inline constexpr CItemFields kItemFields{"iItemGrobID", "iItemData", "sItemText"};
inline constexpr CItemFields kParentFields{"iParentID", "iParentData", "sParentText"};

// What a message grob says in those fields; a missing field reads as not given (0 or "").
struct CItemKey {
  Long id = 0;
  Long data = 0;
  std::string text;
};
CItemKey ReadItemKey(Voxadel::IGrob* message, const CItemFields& fields);

// The grob the key names: by id through the grob manager when the id is given, else by data, else
// by text, searched from `root`; null when nothing is given or nothing matches.
Voxadel::IGrob* FindNamedItem(Voxadel::IGrobManager* manager, Voxadel::IGrob* root, const CItemKey& key);

}  // namespace Varnoth::Wexel
