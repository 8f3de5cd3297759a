/*
 * Stores properties in m_order, which owns them, with two indexes of plain pointers beside it, by
 * handle and by name. Each property is its own allocation, so those pointers stay good when the
 * vector grows. Add and Erase must change all three together. Object links are stored as handles
 * in `shows` and looked up at each use, so one whose target is gone is simply not followed.
 */
#include "PropertyTable.h"

#include <algorithm>


namespace Varnoth::Voxadel {

namespace {

// Object links are refused when they loop, so a chain is never longer than the table; the bound
// only keeps a damaged table from hanging.
constexpr int kMaxLinkChain = 1024;

}  // namespace

// One counter serves all tables and starts at 1, so a handle is not shared between grobs or given
// again after an Erase, short of the counter wrapping.
ULong NextHandle() {
  static ULong next = 0;
  return ++next;
}

const char* PropertyTypeName(PropertyType type) {
  switch (type) {
    case ePropertyLong: return "long";
    case ePropertyFloat: return "float";
    case ePropertyString: return "string";
    case ePropertyObject: return "object";
    case ePropertyBool: return "bool";
    case ePropertyPoint3: return "point3";
    case ePropertyPoint4: return "point4";
    case ePropertyQuat: return "quaternion";
    case ePropertyTransform: return "transform";
    case ePropertyMatrix: return "matrix";
    case ePropertyNone: break;
  }
  return "none";
}

Property* CPropertyTable::Add(const char* name, PropertyType type) {
  if (name == nullptr || *name == '\0' || m_byName.count(name) != 0) return nullptr;
  auto property = std::make_unique<Property>();
  property->handle = NextHandle();
  property->name = name;
  property->type = type;
  Property& added = *property;
  const auto place = HandlePosition(added.handle);
  m_byHandle.insert(place, {added.handle, &added});
  m_byName[added.name] = &added;
  m_order.push_back(std::move(property));
  return &added;
}

void CPropertyTable::Erase(ULong handle) {
  const auto found = HandlePosition(handle);
  if (found == m_byHandle.end() || found->handle != handle) return;
  // The indexes go first, while the property still exists to supply its name; erasing from m_order
  // destroys it. The name must therefore not change while the property is in the table.
  m_byName.erase(found->property->name);
  m_byHandle.erase(found);
  auto position = std::find_if(m_order.begin(), m_order.end(), [&](const auto& p) { return p->handle == handle; });
  m_order.erase(position);
}

std::vector<CPropertyTable::HandleEntry>::iterator CPropertyTable::HandlePosition(ULong handle) {
  return std::lower_bound(m_byHandle.begin(), m_byHandle.end(), handle,
                          [](const HandleEntry& entry, ULong wanted) { return entry.handle < wanted; });
}

Property* CPropertyTable::Find(ULong handle) {
  const auto found = HandlePosition(handle);
  return found != m_byHandle.end() && found->handle == handle ? found->property : nullptr;
}

Property* CPropertyTable::FindByName(const char* name) {
  if (name == nullptr) return nullptr;
  auto found = m_byName.find(ResolveName(name));
  return found != m_byName.end() ? found->second : nullptr;
}

// "P.x.y" where P shows Q becomes "Q.x.y", again until no prefix shows another property.
std::string CPropertyTable::ResolveName(const char* name) {
  // If A shows B and B.x shows C, "A.x.y" becomes "B.x.y", then "C.y". Only prefixes before a dot
  // are followed: plain "A" still finds A itself.
  std::string resolved = name;
  for (int step = 0; step < kMaxLinkChain; ++step) {
    bool rewritten = false;
    for (std::size_t dot = resolved.find('.'); dot != std::string::npos; dot = resolved.find('.', dot + 1)) {
      auto prefix = m_byName.find(resolved.substr(0, dot));
      if (prefix == m_byName.end() || prefix->second->shows == kNoHandle) continue;
      Property* target = Find(prefix->second->shows);
      if (target == nullptr) continue;
      resolved = target->name + resolved.substr(dot);
      rewritten = true;
      // The dots have moved in the rewritten name, so the search starts again from its first one.
      break;
    }
    if (!rewritten) break;
  }
  return resolved;
}

Property& CPropertyTable::Shown(Property& property) {
  Property* current = &property;
  for (int step = 0; step < kMaxLinkChain && current->shows != kNoHandle; ++step) {
    Property* target = Find(current->shows);
    if (target == nullptr) break;
    current = target;
  }
  return *current;
}

// Walks the links from `target` and looks for `handle`; a property showing itself counts as a
// loop. The walk has no step limit, so it relies on being asked before each link is set.
bool CPropertyTable::WouldLoop(ULong handle, ULong target) {
  for (ULong at = target; at != kNoHandle;) {
    if (at == handle) return true;
    Property* next = Find(at);
    at = next != nullptr ? next->shows : kNoHandle;
  }
  return false;
}

// Direct links only, in the order added: if A shows B and B shows C, asking for C gives B alone.
std::vector<ULong> CPropertyTable::ShownBy(ULong handle) const {
  std::vector<ULong> result;
  for (const auto& property : m_order) {
    if (property->shows == handle) result.push_back(property->handle);
  }
  return result;
}

}  // namespace Varnoth::Voxadel
