// Tree items found by id, data or text.
#include "trees/TreeSearch.h"

#include <functional>

#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "trees/TreeGeometry.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kDataProperty = "TreeItemData.iItemData";
constexpr const char* kTextProperty = "TreeItemData.sItemText";

// Grobs that don't match are searched through, whatever they are (an item's own row too).
IGrob* FindInPreOrder(IGrob* grob, const std::function<bool(IGrob*)>& matches) {
  if (grob == nullptr) return nullptr;
  if (matches(grob)) return grob;
  Voxadel::IGrobContainer* container = GrobContainerOf(grob);
  const ULong count = container != nullptr ? container->GetNumSubGrobs() : 0;
  for (ULong i = 0; i < count; ++i) {
    // The first match ends the whole search. With root holding A and B, and A holding A1, the
    // order is root, A, A1, B, so A1 wins over an equal B.
    if (IGrob* found = FindInPreOrder(container->GetSubGrob(i), matches)) return found;
  }
  return nullptr;
}

}  // namespace

IGrob* FindItemByData(IGrob* root, Long data) {
  return FindInPreOrder(root, [data](IGrob* grob) {
    Long value = 0;
    // The read must succeed as well: value starts at 0, so a search for 0 would otherwise match a
    // grob that has no item data.
    return grob->GetProperty(kDataProperty, value) && value == data;
  });
}

IGrob* FindItemByText(IGrob* root, const std::string& text) {
  return FindInPreOrder(root, [&text](IGrob* grob) {
    std::string value;
    return grob->GetProperty(kTextProperty, value) && value == text;
  });
}

CItemKey ReadItemKey(IGrob* message, const CItemFields& fields) {
  CItemKey key;
  if (message == nullptr) return key;
  message->GetProperty(fields.id, key.id);
  message->GetProperty(fields.data, key.data);
  message->GetProperty(fields.text, key.text);
  return key;
}

IGrob* FindNamedItem(Voxadel::IGrobManager* manager, IGrob* root, const CItemKey& key) {
  if (key.id != 0) {
    // A given id decides alone: when it finds nothing, data and text are not tried. A negative id
    // is refused before the cast, which would turn it into a large unsigned one.
    return key.id > 0 && manager != nullptr ? manager->GetGrobByInstanceID(static_cast<ULong>(key.id)) : nullptr;
  }
  // Data of 0 means not given, so an item whose data is 0 is reached by id or text.
  if (key.data != 0) return FindItemByData(root, key.data);
  if (!key.text.empty()) return FindItemByText(root, key.text);
  return nullptr;
}

}  // namespace Varnoth::Wexel
