// The viewport camera's framing: zooming to a screen rectangle and framing a box.
#include <algorithm>
#include <cmath>

#include "Math/AABBox.h"
#include "Math/CameraPicking.h"
#include "Math/PointOps.h"
#include "Mirevo/ViewportCamera.h"

namespace Mirevo {

using Varnoth::Math::CAABBox;
using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint3f;

namespace {

constexpr float kFrameMargin = 1.02f;
constexpr float kLowestZoomedNearPlane = 20.0f;

bool IsPerspective(const CViewportCamera& camera) { return camera.GetProjectionType() == Varnoth::Math::Conic; }

float HalfWidth(const CViewportCamera& camera) { return (camera.GetRight() - camera.GetLeft()) / 2; }
float HalfHeight(const CViewportCamera& camera) { return (camera.GetTop() - camera.GetBottom()) / 2; }

// Moves the camera across its view, along its side and up axes.
void Slide(CViewportCamera& camera, float alongSide, float alongUp) {
  camera.SetPosition(camera.GetPosition() + camera.GetSide() * alongSide + camera.GetUp() * alongUp);
}

// The rectangle's centre comes to the view centre and the zoom narrows to its larger half side.
void ZoomOrthographic(CViewportCamera& camera, const CPoint2f& c1, const CPoint2f& c2) {
  const CPoint2f centre = (c1 + c2) / 2.0f;
  Slide(camera, centre.x * HalfWidth(camera), centre.y * HalfHeight(camera));
  const float factor = std::max(std::abs(c2.x - c1.x) / 2, std::abs(c2.y - c1.y) / 2);
  camera.SetZoom(camera.GetZoom() * factor);
}

// The eye moves towards the middle of the depth range until the rectangle fills the view. When the
// near plane would come closer than 20, it stays at 20 and the field of view narrows instead.
void ZoomPerspective(CViewportCamera& camera, const CPoint2f& c1, const CPoint2f& c2) {
  const CPoint2f centre = (c1 + c2) / 2.0f;
  const float nearPlane = camera.GetNearPlane(), farPlane = camera.GetFarPlane();
  const float halfDepth = (farPlane - nearPlane) / 2;
  const float k = (nearPlane + halfDepth) / nearPlane;
  Slide(camera, centre.x * HalfWidth(camera) * k, centre.y * HalfHeight(camera) * k);
  const float width = (c2.x - c1.x) * HalfWidth(camera), height = (c1.y - c2.y) * HalfHeight(camera);
  const float angle = Varnoth::Math::FramingAngle(camera, width > height);
  const CPoint3f view = camera.GetView();
  const CPoint3f focus = camera.GetPosition() + view * ((nearPlane + farPlane) / 2);
  const float distance = (1 / k) * (1 / k) * std::max(width, height) * 0.5f / std::tan(angle / 2) + halfDepth;
  CPoint3f eye = focus - view * distance;
  const float newNear = distance - halfDepth;
  if (newNear < kLowestZoomedNearPlane) {
    camera.SetNearPlane(kLowestZoomedNearPlane);
    const float narrowed = std::max((c2.x - c1.x) * HalfWidth(camera), (c1.y - c2.y) * HalfHeight(camera));
    camera.SetFov(std::atan(0.025f * narrowed) * 114.59156f);
    eye = focus - view * (halfDepth + kLowestZoomedNearPlane);
  } else {
    camera.SetNearPlane(newNear);
  }
  camera.SetFarPlane(2 * halfDepth + camera.GetNearPlane());
  camera.LookAt(eye, focus, camera.GetUp());
}

// The box's extents are taken through the inverse view transform; the eye stands behind the centre
// at four times the box's depth. Returns the framing depth.
float FrameOrthographic(CViewportCamera& camera, const CAABBox& box, bool adjustPlanes) {
  const CPoint3f extents = box.GetTransformed(camera.GetInvViewMatrix()).GetExtents();
  const float zoom = extents.x > extents.y ? extents.x / (camera.GetRight() - camera.GetLeft())
                                           : extents.y / (camera.GetTop() - camera.GetBottom());
  Varnoth::Math::SetFramingZoom(camera, zoom * camera.GetZoom() * kFrameMargin);
  const CPoint3f centre = box.GetCenter();
  camera.LookAt(centre - camera.GetView() * (4 * extents.z), centre, camera.GetUp());
  if (adjustPlanes) {
    camera.SetNearPlane(0.1f);
    camera.SetFarPlane(20 * extents.z);
  }
  return extents.z;
}

// The eye stands on the view axis through the centre, where the box is seen whole. Returns the
// framing depth.
float FramePerspective(CViewportCamera& camera, const CAABBox& box, bool adjustPlanes) {
  const CPoint3f extents = box.GetExtents(), centre = box.GetCenter();
  const CPoint3f eye = centre + camera.GetView() * -Varnoth::Math::PerspectiveFrameDistance(camera, extents);
  camera.LookAt(eye, centre, camera.GetUp());
  const float largest = std::max({extents.x, extents.z, extents.y});
  if (adjustPlanes) {
    camera.SetNearPlane(std::max((std::abs(centre.y - eye.y) - largest) / 2, 0.1f));
    camera.SetFarPlane(4 * largest);
  }
  return largest / 2;
}

}  // namespace

void CViewportCamera::ZoomRectangle(const CPoint2f& c1, const CPoint2f& c2) {
  if (IsPerspective(*this)) {
    ZoomPerspective(*this, c1, c2);
  } else {
    ZoomOrthographic(*this, c1, c2);
  }
}

// A box that is a single point has nothing to fit: only the target moves to it.
void CViewportCamera::CenterBBox(const CPoint3f& min, const CPoint3f& max, bool adjustPlanes) {
  const CAABBox box(min, max);
  if (!box.IsValid()) return;
  if (!(min == max)) {
    m_pNavCtrl->distance = IsPerspective(*this) ? FramePerspective(*this, box, adjustPlanes)
                                                : FrameOrthographic(*this, box, adjustPlanes);
  }
  m_pNavCtrl->target = box.GetCenter();
}

}  // namespace Mirevo
