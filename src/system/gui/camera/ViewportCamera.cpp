// The GUI library's camera: what sets it apart from the viewport library's camera of the same name.
#include "Wexel/ViewportCamera.h"

#include <algorithm>

#include "Math/AABBox.h"
#include "Math/CameraPicking.h"
#include "Math/PointOps.h"

namespace Varnoth::Wexel {

using Math::CPoint2f;
using Math::CPoint3f;

CViewportCamera::CViewportCamera() {
  SetNearPlane(10.0f);
  CreateNavControl();
}

CViewportCamera::CViewportCamera(const CViewportCamera& other) : CPickCamera(other) { CreateNavControl(); }

CViewportCamera& CViewportCamera::operator=(const CViewportCamera&) {
  CreateNavControl();
  return *this;
}

CViewportCamera::~CViewportCamera() { delete m_pNavCtrl; }

void CViewportCamera::CreateNavControl() {
  delete m_pNavCtrl;
  m_pNavCtrl = nullptr;
  m_pNavCtrl = new CMouseNavCtrl(this);
}

// Pixel centres: (x + 0.5, y + 0.5) of the pixel's top-left corner, y growing downwards.
void CViewportCamera::CalcPixelRay(const CPoint2f& pixel, CPoint3f& origin, CPoint3f& direction,
                                   const CPoint2f& viewportOrigin, const CPoint2f& viewportSize) const {
  const float u = (pixel.x + 0.5f - viewportOrigin.x) / viewportSize.x;
  const float v = (pixel.y + 0.5f - viewportOrigin.y) / viewportSize.y;
  const CPoint3f onNearPlane{(GetRight() - GetLeft()) * (u - 0.5f), (GetTop() - GetBottom()) * (0.5f - v), GetNearPlane()};
  TransformCamToWorld(onNearPlane, origin);
  direction = GetProjectionType() == Math::Conic ? origin - GetPosition() : GetView();
}

void CViewportCamera::GetProjectedPoint(const CPoint3f& world, CPoint2f& screen) const {
  const Math::CPoint4f clip = ProjectToClip(world);
  screen = {clip.x / clip.w, clip.y / clip.w};
}

bool CViewportCamera::HitPoint(const CPoint3f& world, const CPoint2f& screen) const {
  return Math::HitPointOnScreen(*this, world, screen, Math::OrthographicDivision::Divide);
}

bool CViewportCamera::HitLine(const CPoint3f& a, const CPoint3f& b, const CPoint2f& screen, CPoint3f& hit, float& t) const {
  return Math::HitSegmentOnScreen(*this, a, b, screen, hit, t, Math::OrthographicDivision::Divide);
}

// The position moves to the rectangle's centre and the zoom narrows to the rectangle's larger side,
// its height measured in widths through the aspect ratio.
void CViewportCamera::ZoomRectangle(const CPoint2f& c1, const CPoint2f& c2) {
  if (GetProjectionType() == Math::Conic) return;
  const float halfWidth = (GetRight() - GetLeft()) / 2, halfHeight = (GetTop() - GetBottom()) / 2;
  const CPoint2f centre = (c1 + c2) / 2.0f;
  SetPosition(GetPosition() + GetSide() * (centre.x * halfWidth) + GetUp() * (centre.y * halfHeight));
  const float factor = std::max(std::abs(c2.x - c1.x) / 2, GetAspectRatio() * std::abs(c2.y - c1.y) / 2);
  SetZoom(GetZoom() * factor);
}

// The box is first moved along the direction by its centre's projection onto it. Orthographic: the
// zoom fits the larger extent into the window, the eye stands on the direction behind the centre at
// four times the box's largest extent, and with adjustPlanes near is 0.1 and far ten times the
// moved box's largest x. Perspective: the eye stands below the centre (along -y) at the framing
// distance, looking at it with z up. A box that is a single point moves nothing but the target.
void CViewportCamera::CenterBBox(const CPoint3f& min, const CPoint3f& max, const CPoint3f& direction, const CPoint3f& up,
                                 bool adjustPlanes) {
  const Math::CAABBox box(min, max);
  if (!box.IsValid()) return;
  const CPoint3f centre = box.GetCenter();
  m_pNavCtrl->target = centre;
  if (min == max) return;
  Math::CTransformf shift = Math::CTransformf::Identity();
  shift.translation = direction * Math::Dot(centre, direction);
  const Math::CAABBox shifted = box.GetTransformed(shift);
  const CPoint3f extents = shifted.GetExtents();
  if (GetProjectionType() == Math::Conic) {
    const float distance = Math::PerspectiveFrameDistance(*this, extents);
    LookAt(centre - CPoint3f{0, distance, 0}, centre, CPoint3f{0, 0, 1});
    return;
  }
  const float zoom = extents.x > extents.y ? extents.x / GetWindowWidth() * GetZoom() : extents.y / GetWindowHeight() * GetZoom();
  Math::SetFramingZoom(*this, zoom);
  const float largest = std::max({extents.x, extents.y, extents.z});
  LookAt(centre - direction * (4 * largest), centre, up);
  if (adjustPlanes) {
    SetNearPlane(0.1f);
    SetFarPlane(10 * shifted.max.x);
  }
}

void CViewportCamera::GetTarget(CPoint3f& target) const { target = GetPosition() + GetView(); }

}  // namespace Varnoth::Wexel
