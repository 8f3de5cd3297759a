// The drawing plane: a transform from world to a frame whose z = 0 is the plane, and its inverse.
#include "Math/Inverse.h"
#include "Math/PointOps.h"
#include "Mirevo/ViewportCamera.h"
#include "curves/editor/LineEditor.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

// The plane sits this fraction of the camera's depth range inside its near or far plane.
constexpr float kPlaneDepthInset = 0.01f;

// World to the frame of the axes u, v, w at `origin`: each frame coordinate is the axis's dot
// product with the offset from the origin, so the axes are the rotation's columns.
Math::CTransformf FrameAt(const CPoint3f& origin, const CPoint3f& u, const CPoint3f& v, const CPoint3f& w) {
  Math::CTransformf frame;
  const CPoint3f axes[3] = {u, v, w};
  for (int column = 0; column < 3; ++column) {
    frame.basis.m[0][column] = axes[column].x;
    frame.basis.m[1][column] = axes[column].y;
    frame.basis.m[2][column] = axes[column].z;
  }
  frame.translation = {-Math::Dot(u, origin), -Math::Dot(v, origin), -Math::Dot(w, origin)};
  return frame;
}

}  // namespace

void CLineEditor::SetPlane(const CPoint3f& origin, const CPoint3f& axis1, const CPoint3f& axis2) {
  const CPoint3f u = Math::Normalise(axis1);
  const CPoint3f v = Math::Normalise(axis2);
  const CPoint3f w = -Math::Cross(u, v);
  SetPlaneTransform(FrameAt(origin, u, v, w));
}

void CLineEditor::SetPlaneFromCamera(CViewportCamera* camera, Long, bool nearSide) {
  if (camera == nullptr) return;
  const float nearPlane = camera->GetNearPlane();
  const float farPlane = camera->GetFarPlane();
  const float inset = (farPlane - nearPlane) * kPlaneDepthInset;
  const float depth = nearSide ? nearPlane + inset : farPlane - inset;
  Math::CTransformf plane = camera->GetViewMatrix();
  plane.translation.z -= depth;
  SetPlaneTransform(plane);
}

void CLineEditor::SetPlaneTransform(const Math::CTransformf& plane) {
  m_tPlane = plane;
  m_tPlaneInverse = Math::Inverse(plane);
}

}  // namespace Mirevo
