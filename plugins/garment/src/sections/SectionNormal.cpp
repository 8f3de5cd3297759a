#include "sections/SectionNormal.h"

#include <cmath>
#include <cstdint>

#include "Math/PointOps.h"

namespace Mirevo {

using Varnoth::Math::CPoint3f;

namespace {

const CPoint3f kUp{0, 1, 0};

}  // namespace

CPoint3f SectionNormal(I3DCurve& curve) {
  const Varnoth::ULong count = static_cast<std::uint16_t>(curve.GetNumPoints());
  if (count < 4) return kUp;
  const Varnoth::ULong quarter = count >> 2;
  const CPoint3f across = curve.GetPoint(2 * quarter) - curve.GetPoint(0);
  const CPoint3f side = curve.GetPoint(3 * quarter) - curve.GetPoint(quarter);
  CPoint3f normal = Varnoth::Math::Cross(across, side);
  if (normal.y < 0) normal = -normal;
  const float length = Varnoth::Math::Length(normal);
  // Coinciding diagonal ends would divide by zero: such a ring lies in no one plane.
  if (!(length > 0) || !std::isfinite(length)) return kUp;
  return normal / length;
}

}  // namespace Mirevo
