#pragma once
// Grob properties a probe watches by name, from the setting STANDIN_PROBE_VALUES: comma-separated
// "<path>:<property>" items, each path of sub-grob names below the panel ("Slider/SliderButton").
// Each frame every watched value that changed is logged as
//   "VALUE <path> <property>=<value> in frame <n>"
// with floats to nine significant digits (so that 0 and 1 read exactly), points as "x y z", bools
// as true or false, object properties by their text; "VALUE <path> missing" when the path names
// no grob, "VALUE <path> <property>=(missing)" when the grob lacks the property.
#include <string>
#include <vector>

#include "ProbeState.h"
#include "Voxadel/IGrob.h"

namespace StandIn {

class CWatchedValues {
public:
  explicit CWatchedValues(const char* setting);
  void LogChanges(Varnoth::Voxadel::IGrob& panel);

private:
  struct Watched {
    std::string path, property;
  };
  std::vector<Watched> m_values;
  CChangeLog m_changes;
};

// A property's value as the VALUE line writes it.
std::string PropertyValue(Varnoth::Voxadel::IGrob& grob, const std::string& name);

}  // namespace StandIn
