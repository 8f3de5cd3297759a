#pragma once
// A world ray seen from a node: the origin through the inverse of the node's world transform (the
// engine's one inverse rule, so a degenerate node still gives a finite ray), the direction through
// its rotation part, unit length again.
#include "Math/Inverse.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"

namespace Mirevo {

struct CLocalRay {
  Varnoth::Math::CPoint3f origin;
  Varnoth::Math::CPoint3f direction;
};

inline CLocalRay RayInFrame(const Varnoth::Math::CTransformf& world, const Varnoth::Math::CPoint3f& origin,
                            const Varnoth::Math::CPoint3f& direction) {
  const Varnoth::Math::CTransformf toLocal = Varnoth::Math::Inverse(world);
  return {Varnoth::Math::TransformPoint(toLocal, origin),
          Varnoth::Math::Normalise(Varnoth::Math::TransformDirection(toLocal, direction))};
}

}  // namespace Mirevo
