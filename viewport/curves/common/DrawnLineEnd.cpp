/*
 * Compares the screen positions of the first point and the last two, then trims and closes the
 * curve through I3DCurve according to which of them coincide.
 */
#include "curves/common/DrawnLineEnd.h"

#include "Math/PointOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ViewportCamera.h"

namespace Mirevo {

using Varnoth::ULong;
using Varnoth::Math::CPoint2f;

namespace {

bool NearOnScreen(const CViewportCamera& camera, const CPoint2f& a, I3DCurve& curve, ULong index) {
  CPoint2f b;
  camera.GetProjectedPoint(curve.GetPoint(index), b);
  return Varnoth::Math::Distance(a, b) < camera.GetHitProjectedSize();
}

}  // namespace

EDrawnLineEnd FinishDrawnLine(I3DCurve& curve, const CViewportCamera& camera) {
  const ULong count = curve.GetNumPoints();
  if (count < 3) return EDrawnLineEnd::eTooShort;
  CPoint2f first;
  camera.GetProjectedPoint(curve.GetPoint(0), first);
  // Both tests run before the deletions, while index count - 1 still exists.
  const bool followerOnFirst = NearOnScreen(camera, first, curve, count - 1);
  const bool lastClickOnFirst = NearOnScreen(camera, first, curve, count - 2);
  curve.DeletePoint(count - 1);
  if (lastClickOnFirst) {
    // With 3 points, dropping the duplicate too would leave one; with 4, points 0 and 1 remain and
    // are closed.
    if (count - 2 < 2) return EDrawnLineEnd::eKeptTwo;
    curve.DeletePoint(count - 2);
    curve.Close();
  } else if (followerOnFirst) {
    curve.Close();
  }
  return EDrawnLineEnd::eFinished;
}

}  // namespace Mirevo
