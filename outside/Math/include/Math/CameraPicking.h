#pragma once
// What both viewport cameras compute alike beyond CPickCamera: hit tests of world points and
// segments against a screen position, and the angle and eye distance of a perspective frame.
// The cameras differ only in whether orthographic clip coordinates are divided by w.
#include <algorithm>
#include <cmath>

#include "Math/PickCamera.h"
#include "Math/PointOps.h"

namespace Varnoth::Math {

// Perspective clip coordinates are always divided by w; orthographic ones as the camera says.
enum class OrthographicDivision { Skip, Divide };

namespace CameraPickingDetail {

inline bool IsPerspective(const CCamera& camera) { return camera.GetProjectionType() == Conic; }

inline CPoint2f OnScreen(const CPickCamera& camera, const CPoint3f& world, OrthographicDivision division) {
  const CPoint4f clip = camera.ProjectToClip(world);
  if (!IsPerspective(camera) && division == OrthographicDivision::Skip) return {clip.x, clip.y};
  return {clip.x / clip.w, clip.y / clip.w};
}

// Clip depth is 0 on the near plane and grows away from the eye.
inline float ClipDepth(const CPickCamera& camera, const CPoint3f& world) { return camera.ProjectToClip(world).z; }

}  // namespace CameraPickingDetail

// True when the point projects strictly closer than the hit tolerance to s. A point behind a
// perspective eye (w <= 0) would project mirrored, onto a place where it is not drawn: no hit.
inline bool HitPointOnScreen(const CPickCamera& camera, const CPoint3f& point, const CPoint2f& s,
                             OrthographicDivision division) {
  using namespace CameraPickingDetail;
  if (IsPerspective(camera) && !(camera.ProjectToClip(point).w > 0)) return false;
  return Distance(OnScreen(camera, point, division), s) < camera.GetHitProjectedSize();
}

// The segment a-b against s: on a hit, t is the screen fraction |s - a'| / |b' - a'| mapped back to
// a-b and hit = a + (b - a) * t; otherwise t = -1. A perspective camera tests only the part in
// front of its near plane (none: no hit), so that nothing behind the eye is hit; a part whose ends
// project to one point is hit at its first end.
inline bool HitSegmentOnScreen(const CPickCamera& camera, const CPoint3f& a, const CPoint3f& b, const CPoint2f& s,
                               CPoint3f& hit, float& t, OrthographicDivision division) {
  using namespace CameraPickingDetail;
  t = -1;
  float from = 0, to = 1;  // the tested part, as fractions of a-b
  if (IsPerspective(camera)) {
    const float depthA = ClipDepth(camera, a), depthB = ClipDepth(camera, b);
    if (depthA < 0 && depthB < 0) return false;
    if (depthA < 0) from = depthA / (depthA - depthB);
    if (depthB < 0) to = depthA / (depthA - depthB);
  }
  const CPoint3f first = from == 0 ? a : a + (b - a) * from;
  const CPoint3f last = to == 1 ? b : a + (b - a) * to;
  const CPoint2f screenFirst = OnScreen(camera, first, division), screenLast = OnScreen(camera, last, division);
  if (!camera.LineSegmentDistance(screenFirst, screenLast, s)) return false;
  const float length = Distance(screenLast, screenFirst);
  const float along = length > 0 ? Distance(s, screenFirst) / length : 0;
  hit = first + (last - first) * along;
  t = from + (to - from) * along;
  return true;
}

// The angle into which a perspective frame fits its larger extent: the horizontal field of view
// when that extent is horizontal, else the vertical one.
inline float FramingAngle(const CCamera& camera, bool horizontal) {
  if (horizontal) return camera.GetFov() * 0.017453292f;
  return 2 * std::atan(std::tan(camera.GetFov() * 0.008726646f) / camera.GetAspectRatio());
}

// How far in front of a perspective eye a box of these extents (x across, y up, z across) is seen
// whole: half its height plus the distance at which the larger of its x and z extents fills the
// framing angle.
inline float PerspectiveFrameDistance(const CCamera& camera, const CPoint3f& extents) {
  const float larger = std::max(extents.x, extents.z);
  return std::abs(extents.y) / 2 + larger / 2 / std::tan(FramingAngle(camera, extents.x > extents.z) / 2);
}

// A frame whose extents give no zoom (a point, a flat box seen edge-on) keeps the zoom it has:
// a zoom of 0 would be multiplied by every later zoom and the camera could never project again.
inline void SetFramingZoom(CCamera& camera, float zoom) {
  if (zoom > 0) camera.SetZoom(zoom);
}

}  // namespace Varnoth::Math
