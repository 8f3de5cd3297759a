// The projection the parent's size gives, and framing: a box, the whole scene, or the scene into a
// rectangle of the screen.
#include <algorithm>
#include <cmath>

#include "Math/PointOps.h"
#include "Voxadel/IGrob.h"
#include "grob/Viewport.h"

namespace Mirevo {

using namespace Varnoth;
using Math::Distance;
using Math::Length;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kZoomMargin = 1.02f;
constexpr float kScreenRectNear = 0.1f;

bool IsOrthographic(const CViewportCamera& camera) { return camera.GetProjectionType() != Math::Conic; }

// The zoom that makes extent `ex` (or `ey`, the larger of the two) fill the camera's window.
float FillingZoom(const CViewportCamera& camera, float ex, float ey) {
  const float zoom = camera.GetZoom() * kZoomMargin;
  return ex > ey ? ex / camera.GetWindowWidth() * zoom : ey / camera.GetWindowHeight() * zoom;
}

// A zoom of 0 (a box or rectangle without extent) or worse would lose the camera for good.
void SetZoomIfPositive(CViewportCamera& camera, float zoom) {
  if (zoom > 0.0f && std::isfinite(zoom)) camera.SetZoom(zoom);
}

// tan of half the horizontal and vertical fields of view.
void HalfViewTangents(const CViewportCamera& camera, float fovDegrees, float& horizontal, float& vertical) {
  horizontal = std::tan(fovDegrees * kDegreesToRadians * 0.5f);
  vertical = horizontal / camera.GetAspectRatio();
}

}  // namespace

void CViewport::UpdateProjection() {
  Voxadel::IGrob* parent = ParentGrob();
  float h = 0.0f;
  float v = 0.0f;
  if (parent == nullptr || !parent->GetProperty(m_parentHandles[eParentHScale], h) ||
      !parent->GetProperty(m_parentHandles[eParentVScale], v))
    return;  // not initialised under a parent
  if (IsOrthographic(m_camera)) {
    m_camera.SetProjection(-h / 2, h / 2, -v / 2, v / 2, m_camera.GetNearPlane(), m_camera.GetFarPlane());
  } else {
    m_camera.SetAspectRatio(h / v);
  }
  if (m_parentHandles[eParentViewMatrix] != 0)
    parent->SetProperty(m_parentHandles[eParentViewMatrix], m_camera.GetViewMatrix());
  if (m_parentHandles[eParentProjMatrix] != 0)
    parent->SetProperty(m_parentHandles[eParentProjMatrix], m_camera.GetProjectionMatrix());
}

// The near plane at `nearPlane` raised to the near limit, and the far plane 2 × diagonal beyond it
// lowered to the far limit, where those limits apply.
void CViewport::FramingDepthRange(float nearPlane, float diagonal, float& nearOut, float& farOut) const {
  if (m_limitNear && nearPlane < m_nearLimit * 1.05f) nearPlane = m_nearLimit * 1.05f;
  float farPlane = nearPlane + 2 * diagonal;
  if (m_limitFar && farPlane > m_farLimit * 0.99f) farPlane = m_farLimit * 0.99f;
  nearOut = nearPlane;
  farOut = farPlane;
}

void CViewport::FrameBox(const CAABBox& box, bool adjustPlanes) {
  if (!box.IsValid()) return;
  const CPoint3f centre = box.GetCenter();
  CAABBox scaled = box;
  scaled.Scale(m_framingScale);
  const float diagonal = Length(scaled.GetExtents());
  const CPoint3f extents = scaled.GetTransformed(m_camera.GetViewMatrix()).GetExtents();
  if (IsOrthographic(m_camera)) {
    FrameBoxOrthographic(centre, extents, diagonal, adjustPlanes);
  } else {
    FrameBoxPerspective(centre, extents, diagonal, adjustPlanes);
  }
  m_camera.GetMouseNavCtrl()->target = centre;
  UpdateProjection();
}

void CViewport::FrameBoxOrthographic(const CPoint3f& centre, const CPoint3f& extents, float diagonal,
                                     bool adjustPlanes) {
  SetZoomIfPositive(m_camera, FillingZoom(m_camera, extents.x, extents.y));
  const CPoint3f view = m_camera.GetView();
  const CPoint3f firstEye = centre - view * (extents.z / 2 + 2 * diagonal);
  float nearPlane = 0.0f;
  float farPlane = 0.0f;
  FramingDepthRange(Distance(firstEye, centre) - diagonal, diagonal, nearPlane, farPlane);
  float eyeDistance = adjustPlanes ? nearPlane + diagonal : diagonal + extents.y / 2;
  // A box without extent puts the eye on its centre, where it looks nowhere: keep the eye's depth.
  if (!(eyeDistance > 0.0f)) eyeDistance = std::max(Math::Dot(centre - m_camera.GetPosition(), view), 1.0f);
  m_camera.LookAt(centre - view * eyeDistance, centre, m_camera.GetUp());
  if (adjustPlanes) SetDepthRange(nearPlane, farPlane);
}

// The eye on the view axis at the distance where the larger extent fills the framing field of view.
void CViewport::FrameBoxPerspective(const CPoint3f& centre, const CPoint3f& extents, float diagonal,
                                    bool adjustPlanes) {
  m_camera.SetFov(m_framingFieldOfView);
  float tanHorizontal = 0.0f;
  float tanVertical = 0.0f;
  HalfViewTangents(m_camera, m_framingFieldOfView, tanHorizontal, tanVertical);
  const float distance = std::max(extents.x / 2 / tanHorizontal, extents.y / 2 / tanVertical) + extents.z / 2;
  const CPoint3f view = m_camera.GetView();
  m_camera.LookAt(centre - view * distance, centre, m_camera.GetUp());
  if (!adjustPlanes) return;
  float nearPlane = 0.0f;
  float farPlane = 0.0f;
  FramingDepthRange(distance - diagonal, diagonal, nearPlane, farPlane);
  // An eye inside the box has no plane in front of it to fit: keep a sliver of the depth.
  if (!(nearPlane > 0.0f)) nearPlane = std::max(diagonal, 1.0f) * 0.001f;
  SetDepthRange(nearPlane, farPlane);
}

void CViewport::SetDepthRange(float nearPlane, float farPlane) {
  m_camera.SetNearPlane(nearPlane);
  m_camera.SetFarPlane(farPlane);
}

void CViewport::FrameScene(bool adjustPlanes) {
  if (m_sceneRoot == nullptr) return;
  CAABBox box;
  m_sceneRoot->GetBoundingBox(box);
  FrameBox(box, adjustPlanes);
  if (m_navigationNode == nullptr) return;
  CAABBox navigationBox;
  m_navigationNode->GetBoundingBox(navigationBox);
  if (navigationBox.IsValid()) m_camera.GetMouseNavCtrl()->target = navigationBox.GetCenter();
}

// c1 is the rectangle's left-top corner, c2 its right-bottom one. A rectangle without width or
// height frames nothing.
void CViewport::FrameScreenRect(const CPoint2f& c1, const CPoint2f& c2, bool adjustPlanes) {
  if (m_sceneRoot == nullptr || c2.x == c1.x || c1.y == c2.y) return;
  CAABBox box;
  m_sceneRoot->GetBoundingBox(box);
  if (!box.IsValid()) return;
  const CPoint3f centre = box.GetCenter();
  const CAABBox seen = box.GetTransformed(m_camera.GetViewMatrix());
  const CPoint3f extents = seen.GetExtents();
  if (IsOrthographic(m_camera)) {
    FrameScreenRectOrthographic(c1, c2, seen.GetCenter(), extents, adjustPlanes);
  } else {
    FrameScreenRectPerspective(c1, c2, centre, extents, adjustPlanes);
  }
  CMouseNavCtrl& control = *m_camera.GetMouseNavCtrl();
  control.target = centre;
  control.distance = extents.z;  // half the depth value 2 ez
  UpdateProjection();
}

// Zooms the box to fill the rectangle, then pans so that the box centre comes under the rectangle
// centre. The pan is measured in the zoomed window: measured before the zoom, it would put the box
// centre elsewhere whenever the zoom changes.
void CViewport::FrameScreenRectOrthographic(const CPoint2f& c1, const CPoint2f& c2, CPoint3f seenCentre,
                                            const CPoint3f& extents, bool adjustPlanes) {
  const float fx = extents.x / (c2.x - c1.x) * 2;
  const float fy = extents.y / (c1.y - c2.y) * 2;
  SetZoomIfPositive(m_camera, FillingZoom(m_camera, fx, fy));
  const float width = m_camera.GetWindowWidth();
  const float height = m_camera.GetWindowHeight();
  const CPoint2f middle{(c1.x + c2.x) / 2, (c1.y + c2.y) / 2};
  seenCentre.x -= width * middle.x / 2;
  seenCentre.y -= height * middle.y / 2;
  MoveCameraInItsPlane(seenCentre.x, seenCentre.y);
  if (adjustPlanes) SetDepthRange(kScreenRectNear, 5 * 2 * extents.z);
}

// The eye moves along the view axis through the box centre until the box fills the rectangle at the
// current field of view.
void CViewport::FrameScreenRectPerspective(const CPoint2f& c1, const CPoint2f& c2, const CPoint3f& centre,
                                           const CPoint3f& extents, bool adjustPlanes) {
  float tanHorizontal = 0.0f;
  float tanVertical = 0.0f;
  HalfViewTangents(m_camera, m_camera.GetFov(), tanHorizontal, tanVertical);
  const float shareX = std::abs(c2.x - c1.x) / 2;
  const float shareY = std::abs(c1.y - c2.y) / 2;
  const float distance =
      std::max(extents.x / (2 * shareX * tanHorizontal), extents.y / (2 * shareY * tanVertical)) + extents.z / 2;
  const CPoint3f view = m_camera.GetView();
  m_camera.LookAt(centre - view * distance, centre, m_camera.GetUp());
  if (adjustPlanes) {
    const float halfDiagonal = Length(extents) / 2;
    SetDepthRange(std::max(kScreenRectNear, distance - halfDiagonal), distance + halfDiagonal);
  }
}

// Moves the camera by `side` along its side axis and `up` along its up axis.
void CViewport::MoveCameraInItsPlane(float side, float up) {
  m_camera.SetPosition(m_camera.GetPosition() + m_camera.GetSide() * side + m_camera.GetUp() * up);
}

}  // namespace Mirevo
