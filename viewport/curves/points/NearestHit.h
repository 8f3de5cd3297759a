#pragma once
// The point a press grabs among those under the pointer.
#include <cstdint>
#include <vector>

#include "Math/Point.h"
#include "Math/PointOps.h"

namespace Mirevo {

// The hit whose place (given by `placeOf`) lies nearest the ray origin, the first of equal ones;
// `hits` is not empty.
template <class PlaceOf>
std::int32_t NearestHit(const std::vector<std::int32_t>& hits, const Varnoth::Math::CPoint3f& origin, PlaceOf placeOf) {
  std::int32_t nearest = hits.front();
  float best = Varnoth::Math::Distance(placeOf(nearest), origin);
  for (std::int32_t hit : hits) {
    const float distance = Varnoth::Math::Distance(placeOf(hit), origin);
    if (distance < best) {
      best = distance;
      nearest = hit;
    }
  }
  return nearest;
}

}  // namespace Mirevo
