/*
 * Measures the selected sections of a mold. Measure walks the selection in order and calls
 * MeasureSection for each one, collecting the extents that the tools later use to place shapes.
 */
#include "tools/loose/LooseSelectionGeometry.h"

#include <algorithm>
#include <limits>

#include "Math/PointOps.h"
#include "Mirevo/IMold.h"

namespace Mirevo {

using Varnoth::Math::CPoint3f;

CSectionExtent MeasureSection(ISection& section, std::uint16_t index) {
  CSectionExtent extent;
  extent.index = index;
  const std::uint16_t count = section.GetNumPoints();
  if (count == 0) return extent;
  std::vector<CPoint3f> points(count);
  for (std::uint16_t i = 0; i < count; ++i) section.GetPoint(points[i], i);
  constexpr float kLargest = std::numeric_limits<float>::max();
  // The limits start inverted so that the first point replaces both.
  CPoint3f low(kLargest, kLargest, kLargest);
  CPoint3f high(-kLargest, -kLargest, -kLargest);
  for (const CPoint3f& point : points) {
    low = CPoint3f(std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z));
    high = CPoint3f(std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z));
  }
  // This is the box's middle, not the mean of the points: x values 0, 1 and 10 give 5, and the
  // radius along that axis is 5.
  extent.centre = (low + high) * 0.5f;
  for (const CPoint3f& point : points) extent.radius = std::max(extent.radius, Varnoth::Math::Distance(point, extent.centre));
  return extent;
}

CLooseSelectionGeometry CLooseSelectionGeometry::Measure(IMold& mold, std::uint16_t count) {
  CLooseSelectionGeometry geometry;
  geometry.measured = true;
  for (std::uint16_t position = 0; position < count; ++position) {
    const std::uint16_t index = mold.GetSelectedSection(position);
    geometry.positionOf[index] = position;
    Varnoth::AutoPtr<ISection> section = mold.GetSection(index);
    // A section the mold cannot give still gets an entry at the origin, so that list indices keep
    // matching selection positions.
    geometry.sections.push_back(section != nullptr ? MeasureSection(*section, index) : CSectionExtent{index, {}, 0.0f});
  }
  // Front and back are undefined on an empty vector; with a count of 0, first and last keep their
  // defaults.
  if (!geometry.sections.empty()) {
    geometry.first = geometry.sections.front();
    geometry.last = geometry.sections.back();
  }
  return geometry;
}

}  // namespace Mirevo
