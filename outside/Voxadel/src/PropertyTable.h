#pragma once
// A grob's properties: kept in the order added, found by handle or by name. Names below an object
// property that shows another (an object link) resolve to names below the other.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "PropertyValue.h"

namespace Varnoth::Voxadel {

// One end of a value link: a property of some grob.
struct LinkEnd {
  ULong instanceID;
  ULong handle;
  bool operator==(const LinkEnd&) const = default;
};

struct Property {
  ULong handle = kNoHandle;
  std::string name;
  std::string description;
  PropertyType type = ePropertyNone;
  ULong mode = ePropertyModeDefault;
  PropertyValue value;
  // Kept and reported only.
  bool hasRange = false;
  float floatMin = 0, floatMax = 0;
  Long longMin = 0, longMax = 0;
  ULong maxLength = 0;
  ULong objectKind = 0;
  // Object properties: the hosted object, and the property whose object this one shows instead.
  AutoPtr<ICommon> object;
  ULong shows = kNoHandle;
  std::vector<LinkEnd> links;
  bool removing = false;
  // A material parameter's sub-property: the material property and the parameter's name.
  ULong materialOf = kNoHandle;
  std::string parameter;
};

class CPropertyTable {
public:
  // Null when the name is empty or taken.
  Property* Add(const char* name, PropertyType type);
  void Erase(ULong handle);

  Property* Find(ULong handle);
  // The exact name, after object links are followed.
  Property* FindByName(const char* name);
  // Follows object links from `property` to the one whose object it shows.
  Property& Shown(Property& property);
  // Whether `handle` showing `target` would make a loop.
  bool WouldLoop(ULong handle, ULong target);

  std::size_t Size() const { return m_order.size(); }
  Property& At(std::size_t index) { return *m_order[index]; }
  // Handles of the properties that show `handle`.
  std::vector<ULong> ShownBy(ULong handle) const;

private:
  struct HandleEntry {
    ULong handle;
    Property* property;
  };

  std::string ResolveName(const char* name);
  // Where `handle` is, or would go, in the handle index.
  std::vector<HandleEntry>::iterator HandlePosition(ULong handle);

  std::vector<std::unique_ptr<Property>> m_order;
  // Sorted by handle: handles only grow, so an added property goes at the end. A frame reads a
  // grob's properties by handle many times; a short contiguous search beats hashing there.
  std::vector<HandleEntry> m_byHandle;
  std::unordered_map<std::string, Property*> m_byName;
};

// Handles and event ids for the whole process, never 0.
ULong NextHandle();

}  // namespace Varnoth::Voxadel
