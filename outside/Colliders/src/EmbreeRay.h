#pragma once
// The rays Embree is given. It stops the program on a ray with a coordinate that is not finite or
// whose size reaches about 1.8e18, so a ray reaches it only with finite coordinates below 2^60, its
// direction brought under that by a power of two where it is larger (exact, and undone on the
// distances), and not a direction of zeros.
#include <optional>

#include "Math/Point.h"

namespace Varnoth::Colliders {

struct CEmbreeRay {
  Math::CPoint3f origin;
  Math::CPoint3f direction;
  // Turns a distance along `direction` into lengths of the direction given.
  float distanceScale = 1.0f;
};

// None for a ray that touches nothing: a coordinate that is no finite number, a direction of
// zeros, or an origin so far away (2^60 and beyond) that no position near a model can be told from
// another there.
std::optional<CEmbreeRay> EmbreeRay(const Math::CPoint3f& origin, const Math::CPoint3f& direction);

}  // namespace Varnoth::Colliders
