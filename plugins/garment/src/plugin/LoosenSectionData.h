#pragma once
// The loosening of one section as scripts build it: a list of points, one per section point.
// A plain value for the script engine, not an engine object.
#include <vector>

#include "Math/Point.h"
#include "Reflection.h"

namespace Mirevo {

class CLoosenSectionData {
public:
  void addLooseData(Varnoth::Math::CPoint3f point) { points.push_back(point); }

  std::vector<Varnoth::Math::CPoint3f> points;
};

// "CLoosenSectionData": made empty by "new", grown by "addLooseData".
Varnoth::ClassDesc DescribeLoosenSectionData();

}  // namespace Mirevo
