/*
 * Implements the picking camera's conversions through the camera's own accessors. World points
 * pass through the view transform into camera space and on through the projection to clip space,
 * while frustum corners go from camera space back to the world. Methods that change the view build
 * a whole new transform from three axes and a position and hand it to SetViewMatrix.
 */
#include "Math/PickCamera.h"

#include "Math/Inverse.h"
#include "Math/PointOps.h"
#include "Math/SegmentDistance.h"
#include "Math/TransformOps.h"

namespace Varnoth::Math {

void CPickCamera::SetViewSideUp(const CPoint3f& view, const CPoint3f& side, const CPoint3f& up) {
  // GetPosition runs as an argument, so it still reads the old view before SetViewMatrix replaces
  // it.
  SetViewMatrix(MakeViewTransform(side, up, view, GetPosition()));
}

void CPickCamera::TransformWorldToCam(const CPoint3f& world, CPoint3f& camera) const {
  camera = TransformPoint(GetViewMatrix(), world);
}

void CPickCamera::TransformCamToWorld(const CPoint3f& camera, CPoint3f& world) const {
  // Undoes TransformWorldToCam when the axes are perpendicular and of unit length.
  world = GetPosition() + GetSide() * camera.x + GetUp() * camera.y + GetView() * camera.z;
}

void CPickCamera::Transform(const CTransformf& transform) {
  const CPoint3f side = TransformDirection(transform, GetSide());
  const CPoint3f up = TransformDirection(transform, GetUp());
  const CPoint3f view = TransformDirection(transform, GetView());
  SetViewMatrix(MakeViewTransform(side, up, view, TransformPoint(transform, GetPosition())));
}

CPoint4f CPickCamera::ProjectToClip(const CPoint3f& world) const {
  CPoint3f camera;
  TransformWorldToCam(world, camera);
  return CPoint4f{camera.x, camera.y, camera.z, 1} * GetProjectionMatrix();
}

void CPickCamera::CalcWorldspaceVerts(CPoint3f verts[8]) const {
  const float hw = (GetRight() - GetLeft()) / 2, hh = (GetTop() - GetBottom()) / 2;
  const float nearPlane = GetNearPlane(), farPlane = GetFarPlane();
  // With near 1, far 2000 and a rectangle of 2 by 1.5, k is 2000 and the first far corner is
  // (2000, 1500, 2000).
  const float k = farPlane / nearPlane;
  const CPoint3f corners[8] = {
      {hw, hh, nearPlane},         {-hw, hh, nearPlane},         {-hw, -hh, nearPlane},         {hw, -hh, nearPlane},
      {k * hw, k * hh, farPlane}, {-k * hw, k * hh, farPlane}, {-k * hw, -k * hh, farPlane}, {k * hw, -k * hh, farPlane},
  };
  for (int i = 0; i < 8; ++i) TransformCamToWorld(corners[i], verts[i]);
}

void CPickCamera::CalcWorldspacePlanes(CPoint4f planes[6]) const {
  // Row vectors meet the view first and the projection second, so the planes apply to world
  // points.
  GetFrustumPlanes(ToMatrix4(GetViewMatrix()) * GetProjectionMatrix(), 6, planes);
}

bool CPickCamera::LineSegmentDistance(const CPoint2f& a, const CPoint2f& b, const CPoint2f& s) const {
  // The comparison is strict, so a tolerance of 0 rejects even a point on the segment.
  return PointSegmentDistance(a, b, s) < m_hitProjectedSize;
}

CTransformf CPickCamera::GetInvViewMatrix() const { return Inverse(GetViewMatrix()); }

}  // namespace Varnoth::Math
