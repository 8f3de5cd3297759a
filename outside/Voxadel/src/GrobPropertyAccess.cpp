/*
 * Moves whole properties between a grob and a self-contained record, using just the grob's public
 * interface. Writing looks the name up first: a missing property is added with all that the record
 * holds, while an existing one must have the same type and receives only the value. Reading
 * gathers the value, limits and description by handle. In both directions the type tag and the
 * type held in the value variant must agree, since the tag chooses what is taken out of the
 * variant and which overload is called.
 */
#include "GrobPropertyAccess.h"

#include <limits>

#include "ErrorHandler.h"

namespace Varnoth::Voxadel {

namespace {

void AddNew(IGrob& grob, const PropertyRecord& r) {
  const char* name = r.name.c_str();
  const char* description = r.description.c_str();
  switch (r.type) {
    case ePropertyLong:
      // A long has an overload without limits, so an unlimited record stays unlimited when it is
      // described again.
      if (r.hasRange) grob.AddProperty(name, description, std::get<Long>(r.value), r.longMin, r.longMax, r.mode);
      else grob.AddProperty(name, description, std::get<Long>(r.value), r.mode);
      return;
    case ePropertyFloat: {
      float value = std::get<float>(r.value);
      // Without limits a float still needs a range: the widest one.
      float min = r.hasRange ? r.floatMin : -std::numeric_limits<float>::max();
      // The lower bound is the negated maximum, because numeric_limits<float>::min() is the
      // smallest positive normal number. A property added this way is later described as having a
      // range, about -3.4e38 to 3.4e38.
      float max = r.hasRange ? r.floatMax : std::numeric_limits<float>::max();
      grob.AddProperty(name, description, value, min, max, r.mode);
      return;
    }
    case ePropertyBool: grob.AddProperty(name, description, std::get<bool>(r.value), r.mode); return;
    case ePropertyString:
      grob.AddProperty(name, description, std::get<std::string>(r.value).c_str(), r.maxLength, r.mode);
      return;
    case ePropertyObject:
      grob.AddProperty(name, description, std::get<std::string>(r.value).c_str(), r.maxLength, r.objectKind, r.mode);
      return;
    case ePropertyPoint3: grob.AddProperty(name, description, std::get<Math::CPoint3f>(r.value), r.mode); return;
    case ePropertyPoint4: grob.AddProperty(name, description, std::get<Math::CPoint4f>(r.value), r.mode); return;
    case ePropertyQuat: grob.AddProperty(name, description, std::get<Math::CQuatf>(r.value), r.mode); return;
    case ePropertyTransform: grob.AddProperty(name, description, std::get<Math::CTransformf>(r.value), r.mode); return;
    case ePropertyMatrix: grob.AddProperty(name, description, std::get<Math::CMatrix4f>(r.value), r.mode); return;
    default: Raise(("Property \"" + r.name + "\" has no type").c_str());
  }
}

void Write(IGrob& grob, ULong handle, const PropertyRecord& r) {
  // The type held in the variant picks the SetProperty overload, and the grob raises if that is
  // not the property's type.
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          if (r.type == ePropertyObject) {
            std::string current;
            grob.GetProperty(handle, current);
            // Setting the same text again would create a new object and replace the hosted one, so
            // an equal text ends the write here.
            if (current == value) return;
          }
          grob.SetProperty(handle, value.c_str());
        } else {
          grob.SetProperty(handle, value);
        }
      },
      r.value);
}

template <class T>
PropertyValue ReadAs(IGrob& grob, ULong handle) {
  // The value starts out initialised, so a handle the grob does not know gives a default value and
  // not an undefined one.
  T value{};
  grob.GetProperty(handle, value);
  return value;
}

PropertyValue ReadValue(IGrob& grob, ULong handle, PropertyType type) {
  switch (type) {
    case ePropertyLong: return ReadAs<Long>(grob, handle);
    case ePropertyFloat: return ReadAs<float>(grob, handle);
    case ePropertyBool: return ReadAs<bool>(grob, handle);
    case ePropertyString:
    case ePropertyObject: return ReadAs<std::string>(grob, handle);
    case ePropertyPoint3: return ReadAs<Math::CPoint3f>(grob, handle);
    case ePropertyPoint4: return ReadAs<Math::CPoint4f>(grob, handle);
    case ePropertyQuat: return ReadAs<Math::CQuatf>(grob, handle);
    case ePropertyTransform: return ReadAs<Math::CTransformf>(grob, handle);
    case ePropertyMatrix: return ReadAs<Math::CMatrix4f>(grob, handle);
    default: return PropertyValue{};
  }
}

}  // namespace

void AddOrSetProperty(IGrob& grob, const PropertyRecord& record) {
  ULong handle = kNoHandle;
  if (!grob.ExistProperty(record.name.c_str(), &handle)) {
    AddNew(grob, record);
    return;
  }
  // From here on the property exists, and its own description, mode and limits stay as they are;
  // those in the record are not applied.
  PropertyType existing = grob.GetPropertyType(handle);
  if (existing != record.type) {
    Raise(("Property \"" + record.name + "\" exists as " + PropertyTypeName(existing) + ", not as " +
           PropertyTypeName(record.type))
              .c_str());
  }
  Write(grob, handle, record);
}

PropertyRecord DescribeProperty(IGrob& grob, ULong handle) {
  PropertyRecord record;
  // The handle must belong to an existing property: for an unknown one the grob gives null, from
  // which a std::string cannot be assigned.
  record.name = grob.GetPropertyName(handle);
  record.description = grob.GetPropertyDescription(handle);
  record.type = grob.GetPropertyType(handle);
  record.mode = grob.GetPropertyMode(handle);
  record.objectKind = grob.GetPropertyObjectKind(handle);
  record.value = ReadValue(grob, handle, record.type);
  // The limits call answers whether there is a range and fills in the bounds at once. The variable
  // types choose the overload, so long bounds are not rounded through float.
  if (record.type == ePropertyLong) record.hasRange = grob.GetPropertyLimits(handle, record.longMin, record.longMax);
  if (record.type == ePropertyFloat) record.hasRange = grob.GetPropertyLimits(handle, record.floatMin, record.floatMax);
  if (record.type == ePropertyString || record.type == ePropertyObject) grob.GetPropertyLimits(handle, record.maxLength);
  return record;
}

}  // namespace Varnoth::Voxadel
