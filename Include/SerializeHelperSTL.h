#pragma once
// Containers in the node tree: "size" (unsigned 32-bit), then one item node per element named
// "d0", "d1", ...; a pair holds "first" and "second", and a map is a list of pairs. Items may be
// values, objects (AutoPtr), pairs, vectors or maps. The caller opens and closes the container's
// own node.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SerializationManager.h"

namespace Varnoth::SerializeHelper {

using Core::CSerializationManager;

// "d" and the item's index.
struct ItemName {
  explicit ItemName(ULong index) { std::snprintf(text, sizeof text, "d%d", static_cast<int>(index)); }
  char text[16];
};

template <class T>
void SerializeItem(CSerializationManager& manager, const T& value, const char* name, void* context);
template <class T, class P>
void SerializeItem(CSerializationManager& manager, const AutoPtr<T, P>& object, const char* name, void* context);
template <class A, class B>
void SerializeItem(CSerializationManager& manager, const std::pair<A, B>& pair, const char* name, void* context);
template <class T, class A>
void SerializeItem(CSerializationManager& manager, const std::vector<T, A>& items, const char* name, void* context);
template <class K, class V, class C, class A>
void SerializeItem(CSerializationManager& manager, const std::map<K, V, C, A>& items, const char* name, void* context);

template <class T>
void UnserializeItem(CSerializationManager& manager, T& value, const char* name, void* context);
template <class T, class P>
void UnserializeItem(CSerializationManager& manager, AutoPtr<T, P>& object, const char* name, void* context);
template <class A, class B>
void UnserializeItem(CSerializationManager& manager, std::pair<A, B>& pair, const char* name, void* context);
template <class T, class A>
void UnserializeItem(CSerializationManager& manager, std::vector<T, A>& items, const char* name, void* context);
template <class K, class V, class C, class A>
void UnserializeItem(CSerializationManager& manager, std::map<K, V, C, A>& items, const char* name, void* context);

// Writes "size" = count and then the items from first to last; raises when they are not count.
template <class Iterator>
void SerializeVector(CSerializationManager& manager, Iterator first, Iterator last, ULong count,
                     void* context = nullptr) {
  manager.Serialize(count, "size", context);
  ULong written = 0;
  for (; first != last; ++first) SerializeItem(manager, *first, ItemName(written++).text, context);
  // The report names the helper's source and line as it always has.
  if (written != count)
    CErrorHandler::VarnothError("Different number of items serialized than wanted", "SerializeHelperSTL", 40);
}

// Item `index` of a list of `count`. A damaged "size" promises items the file does not hold: the
// read ends at the first one that cannot be read, and the error says which list it was (`listName`,
// the list's node; empty when the caller opened the node itself).
template <class Item>
void UnserializeListItem(CSerializationManager& manager, Item& item, ULong index, ULong count, const char* listName,
                         void* context) {
  try {
    UnserializeItem(manager, item, ItemName(index).text, context);
  } catch (Core::CException& failure) {
    const std::string list = listName != nullptr && *listName != '\0' ? Format("List <%s>", listName) : "A list";
    failure.RefineDescription(Format("%s of %u items: item %s is missing or damaged", list.c_str(),
                                     static_cast<unsigned>(count), ItemName(index).text));
    throw;
  }
}

// Reads "size" and then that many items, handing each to `store`; while the manager is idle an
// item stays as it was made.
template <class Item, class Store>
void UnserializeItems(CSerializationManager& manager, void* context, Store store, const char* listName = "") {
  ULong count = 0;
  manager.Unserialize(count, "size", context);
  for (ULong i = 0; i < count; ++i) {
    Item item{};
    if (manager.GetState() != CSerializationManager::eStateIdle)
      UnserializeListItem(manager, item, i, count, listName, context);
    store(std::move(item));
  }
}

// Appends the items read to `items`.
template <class T, class A>
void UnserializeVector(CSerializationManager& manager, std::vector<T, A>& items, void* context = nullptr,
                       const char* listName = "") {
  UnserializeItems<T>(manager, context, [&items](T&& item) { items.push_back(std::move(item)); }, listName);
}

// Inserts the pairs read into `items`; a key read twice keeps its first value.
template <class K, class V, class C, class A>
void UnserializeMap(CSerializationManager& manager, std::map<K, V, C, A>& items, void* context = nullptr,
                    const char* listName = "") {
  UnserializeItems<std::pair<K, V>>(
      manager, context, [&items](std::pair<K, V>&& item) { items.insert(std::move(item)); }, listName);
}

template <class T>
void SerializeItem(CSerializationManager& manager, const T& value, const char* name, void* context) {
  manager.Serialize(value, name, context);
}

template <class T, class P>
void SerializeItem(CSerializationManager& manager, const AutoPtr<T, P>& object, const char* name, void* context) {
  SerializeObject(manager, object, name, context);
}

template <class A, class B>
void SerializeItem(CSerializationManager& manager, const std::pair<A, B>& pair, const char* name, void* context) {
  CManagerAccess::OpenNode(manager, name, TPair);
  SerializeItem(manager, pair.first, "first", context);
  SerializeItem(manager, pair.second, "second", context);
  CManagerAccess::CloseNode(manager);
}

template <class T, class A>
void SerializeItem(CSerializationManager& manager, const std::vector<T, A>& items, const char* name, void* context) {
  CManagerAccess::OpenNode(manager, name, TVector);
  SerializeVector(manager, items.begin(), items.end(), static_cast<ULong>(items.size()), context);
  CManagerAccess::CloseNode(manager);
}

template <class K, class V, class C, class A>
void SerializeItem(CSerializationManager& manager, const std::map<K, V, C, A>& items, const char* name, void* context) {
  CManagerAccess::OpenNode(manager, name, TMap);
  SerializeVector(manager, items.begin(), items.end(), static_cast<ULong>(items.size()), context);
  CManagerAccess::CloseNode(manager);
}

template <class T>
void UnserializeItem(CSerializationManager& manager, T& value, const char* name, void* context) {
  manager.Unserialize(value, name, context);
}

template <class T, class P>
void UnserializeItem(CSerializationManager& manager, AutoPtr<T, P>& object, const char* name, void* context) {
  UnserializeObject(manager, object, name, context);
}

template <class A, class B>
void UnserializeItem(CSerializationManager& manager, std::pair<A, B>& pair, const char* name, void* context) {
  CManagerAccess::OpenNode(manager, name, TPair);
  UnserializeItem(manager, pair.first, "first", context);
  UnserializeItem(manager, pair.second, "second", context);
  CManagerAccess::CloseNode(manager);
}

template <class T, class A>
void UnserializeItem(CSerializationManager& manager, std::vector<T, A>& items, const char* name, void* context) {
  CManagerAccess::OpenNode(manager, name, TVector);
  UnserializeVector(manager, items, context, name);
  CManagerAccess::CloseNode(manager);
}

template <class K, class V, class C, class A>
void UnserializeItem(CSerializationManager& manager, std::map<K, V, C, A>& items, const char* name, void* context) {
  CManagerAccess::OpenNode(manager, name, TMap);
  UnserializeMap(manager, items, context, name);
  CManagerAccess::CloseNode(manager);
}

}  // namespace Varnoth::SerializeHelper
