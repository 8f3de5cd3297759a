/*
 * Passes each collection operation to the script object as one numbered call, 4 to 11, and returns
 * that call's result. No items or capacity are kept on this side, so nothing here checks an index
 * or count before it goes out.
 */
#include "LumiResourcesManager.h"

namespace Mirevo {

using Varnoth::Long;
namespace Tag = Varnoth::Core;

Long CLumiResourcesManager::SetCapacity(Long count) { return m_binding.Call(4, ILumiResourceCollection::iid, {{Tag::eTagInt, count}}); }

Long CLumiResourcesManager::Select(Long index) { return m_binding.Call(5, ILumiResourceCollection::iid, {{Tag::eTagInt, index}}); }

Long CLumiResourcesManager::Add(ILumiResourceInfo* info) {
  return m_binding.Call(6, ILumiResourceCollection::iid, {{ILumiResourceInfo::iid, info}});
}

// The arguments go in the order of the C++ parameters, description before index, as in Replace.
Long CLumiResourcesManager::Insert(ILumiResourceInfo* info, Long index) {
  return m_binding.Call(7, ILumiResourceCollection::iid, {{ILumiResourceInfo::iid, info}, {Tag::eTagInt, index}});
}

Long CLumiResourcesManager::Replace(ILumiResourceInfo* info, Long index) {
  return m_binding.Call(8, ILumiResourceCollection::iid, {{ILumiResourceInfo::iid, info}, {Tag::eTagInt, index}});
}

Long CLumiResourcesManager::Remove(ILumiResourceInfo* info) {
  return m_binding.Call(9, ILumiResourceCollection::iid, {{ILumiResourceInfo::iid, info}});
}

// `data` crosses as a bare pointer without a size; the range travels separately in `first` and
// `count`.
Long CLumiResourcesManager::Fill(Long kind, void* data, Long first, Long count) {
  return m_binding.Call(10, ILumiResourceCollection::iid, {{Tag::eTagInt, kind}, {Tag::eTagPointer, data}, {Tag::eTagInt, first}, {Tag::eTagInt, count}});
}

Long CLumiResourcesManager::Load(ILumiResourceInfo* info) {
  return m_binding.Call(11, ILumiResourceCollection::iid, {{ILumiResourceInfo::iid, info}});
}

}  // namespace Mirevo
