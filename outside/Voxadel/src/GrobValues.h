#pragma once
// The value syntax of grob files: a property's type code ("i", "f", "p3", ...) and its text.
#include <string>

#include "PropertyValue.h"

namespace Varnoth::Voxadel {

// The property type of a type code; ePropertyNone for an unknown code.
PropertyType PropertyTypeOfCode(const std::string& code);

// Parses `text` as a value of `type`. False when the text is not such a value: a number with
// trailing letters, too few or too many components, a bool that is not true/false/1/0.
bool ParsePropertyValue(PropertyType type, const std::string& text, PropertyValue& value);

}  // namespace Varnoth::Voxadel
