#pragma once
// Where the selected sections of a mold stand: the centre and radius of each, in the mold's
// selection order, with the first and the last apart and each section's position by its index.
#include <cstdint>
#include <map>
#include <vector>

#include "Math/Point.h"

namespace Mirevo {

class IMold;
class ISection;

struct CSectionExtent {
  std::uint16_t index = 0;
  // The middle of the box of its points.
  Varnoth::Math::CPoint3f centre;
  // The largest distance from the centre to a point.
  float radius = 0.0f;
};

// The centre and radius of a section's points; a section without points stands at the origin.
CSectionExtent MeasureSection(ISection& section, std::uint16_t index);

struct CLooseSelectionGeometry {
  CSectionExtent first;
  CSectionExtent last;
  std::vector<CSectionExtent> sections;  // by position in the selection
  std::map<std::uint16_t, std::uint16_t> positionOf;  // section index to position
  // Some selection has been measured.
  bool measured = false;

  // Measures the sections at positions 0 to count - 1 of the mold's selection.
  static CLooseSelectionGeometry Measure(IMold& mold, std::uint16_t count);
};

}  // namespace Mirevo
