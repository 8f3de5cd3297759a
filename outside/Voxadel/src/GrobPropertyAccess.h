#pragma once
// Adding or writing a whole described property through a grob's interface, as grob files and
// chunk files hold them.
#include <string>

#include "PropertyValue.h"

namespace Varnoth::Voxadel {

struct PropertyRecord {
  std::string name;
  std::string description;
  PropertyType type = ePropertyNone;
  ULong mode = ePropertyModeDefault;
  PropertyValue value;     // an object property's text is a string
  bool hasRange = false;   // long and float: min and max
  float floatMin = 0, floatMax = 0;
  Long longMin = 0, longMax = 0;
  ULong maxLength = 256;   // strings and object texts
  ULong objectKind = 0;
};

// Adds the property, or writes its value when the grob has it already (a component, a template or
// a hosted object added it). An existing property of another type is an error; an object property
// whose text is already the one given keeps its hosted object.
void AddOrSetProperty(IGrob& grob, const PropertyRecord& record);

// Everything the grob tells of one property.
PropertyRecord DescribeProperty(IGrob& grob, ULong handle);

}  // namespace Varnoth::Voxadel
