/*
 * Parses the watched path and property pairs once, then on each LogChanges finds every grob again
 * by path and hands its value as text to the change log. No grob pointer is kept between calls, so
 * a grob may appear, vanish or be replaced meanwhile.
 */
#include "ProbeValues.h"

#include <cstdio>

#include "Math/Point.h"
#include "ProbeSupport.h"
#include "Voxadel/PropertyTypes.h"

namespace StandIn {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

std::string Number(double value) {
  char text[32];
  // Nine digits tell any two different floats apart; 0.1 held as a float reads 0.100000001.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

template <typename T>
T Read(IGrob& grob, ULong handle) {
  T value{};
  grob.GetProperty(handle, value);
  return value;
}

}  // namespace

std::string PropertyValue(IGrob& grob, const std::string& name) {
  ULong handle = 0;
  if (!grob.ExistProperty(name.c_str(), &handle)) return "(missing)";
  switch (grob.GetPropertyType(handle)) {
    case Voxadel::ePropertyLong: return std::to_string(Read<Long>(grob, handle));
    case Voxadel::ePropertyFloat: return Number(Read<float>(grob, handle));
    case Voxadel::ePropertyBool: return Read<bool>(grob, handle) ? "true" : "false";
    // Object properties are read as strings too, which gives their text and not the connected
    // object.
    case Voxadel::ePropertyString:
    case Voxadel::ePropertyObject: return Read<std::string>(grob, handle);
    case Voxadel::ePropertyPoint3: {
      const auto point = Read<Math::CPoint3f>(grob, handle);
      return Number(point.x) + " " + Number(point.y) + " " + Number(point.z);
    }
    default: return "(another type)";
  }
}

CWatchedValues::CWatchedValues(const char* setting) {
  for (const std::string& item : CommaList(setting)) {
    // The last colon splits the item, so a path may itself contain colons; an item without one is
    // dropped.
    const std::size_t colon = item.rfind(':');
    if (colon != std::string::npos) m_values.push_back({item.substr(0, colon), item.substr(colon + 1)});
  }
}

void CWatchedValues::LogChanges(IGrob& panel) {
  for (const Watched& watched : m_values) {
    IGrob* grob = GrobAt(panel, watched.path);
    const std::string value = grob != nullptr ? watched.property + "=" + PropertyValue(*grob, watched.property) : "missing";
    // The subject includes the property, so two properties of one grob are tracked separately.
    m_changes.Update(watched.path + ":" + watched.property, "VALUE " + watched.path + " " + value);
  }
}

}  // namespace StandIn
