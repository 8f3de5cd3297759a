#pragma once
// Where a point falls on a colour map and how a picked colour is packed: the arithmetic of the
// colour selector, apart from its grobs.
#include <optional>

#include "Math/Point.h"
#include "VarnothTypes.h"

namespace Varnoth::Wexel {

// The map's box in base units: its top left (already truncated to whole units) and its size.
struct MapBox {
  Long left = 0, top = 0;
  float width = 0, height = 0;
};

struct Texel {
  int column = 0, row = 0;
};

// The texel of an image of `columns` x `rows` shown stretched over `box` that lies under the
// point (base units). A point on the right or bottom edge takes the last column or row; a point
// outside the box, an empty box or an empty image gives none.
std::optional<Texel> TexelUnder(Long x, Long y, const MapBox& box, int columns, int rows);

// Red, green, blue and alpha from 0 to 255 as 0xAARRGGBB, each channel truncated; channels
// outside 0 to 255 count as the nearer end, so that none spills into its neighbour.
ULong PackChannels(const Math::CPoint4f& colour);

}  // namespace Varnoth::Wexel
