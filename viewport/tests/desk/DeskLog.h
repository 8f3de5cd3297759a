#pragma once
// The lines the desk program logs and the test reads back: rays as six numbers after "ray ", the
// selection as its labels in order.
#include <optional>
#include <string>
#include <vector>

#include "Math/Point.h"

namespace Mirevo::DeskTesting {

struct CRay {
  Varnoth::Math::CPoint3f origin;
  Varnoth::Math::CPoint3f direction;
};

// "ox oy oz dx dy dz", exact enough to hit what the ray hit.
std::string RayText(const Varnoth::Math::CPoint3f& origin, const Varnoth::Math::CPoint3f& direction);
// The ray after the first " ray " of the line; none without one.
std::optional<CRay> RayOf(const std::string& line);

// "selection left,right", "selection none".
std::string SelectionLine(const std::vector<std::string>& labels);

}  // namespace Mirevo::DeskTesting
