// The camera's view: its transform, position and axes.
#include "Math/Camera.h"

#include "Math/Inverse.h"
#include "Math/MatrixOps.h"
#include "Math/PointOps.h"

namespace Varnoth::Math {

namespace {

// How far from parallel the up vector must be for LookAt to find a side axis.
constexpr float kParallelTolerance = 1e-6f;

}  // namespace

CCamera::CCamera() { SyncViewingRectWithProjection(); }

CTransformf CCamera::MakeViewTransform(const CPoint3f& side, const CPoint3f& up, const CPoint3f& view,
                                       const CPoint3f& position) {
  CTransformf transform;
  const CPoint3f axes[3] = {side, up, view};
  for (int j = 0; j < 3; ++j) {
    transform.basis.m[0][j] = axes[j].x;
    transform.basis.m[1][j] = axes[j].y;
    transform.basis.m[2][j] = axes[j].z;
  }
  transform.translation = {-Dot(position, side), -Dot(position, up), -Dot(position, view)};
  return transform;
}

void CCamera::SetViewMatrix(const CTransformf& view) { m_view = view; }

const CTransformf& CCamera::GetViewMatrix() const { return m_view; }

void CCamera::SetPosition(const CPoint3f& position) {
  m_view.translation = -(position * m_view.basis);
}

// The position is where the view transform maps to the camera space origin.
CPoint3f CCamera::GetPosition() const { return Inverse(m_view).translation; }

void CCamera::LookAt(const CPoint3f& eye, const CPoint3f& target, const CPoint3f& up) {
  const CPoint3f view = Normalise(target - eye);
  const CPoint3f side = Cross(Normalise(up), view);
  if (!(Length(side) > kParallelTolerance)) return;  // also an eye on the target: view is zero
  const CPoint3f unitSide = Normalise(side);
  m_view = MakeViewTransform(unitSide, Cross(view, unitSide), view, eye);
}

CPoint3f CCamera::GetView() const { return Column(m_view.basis, 2); }

CPoint3f CCamera::GetSide() const { return Column(m_view.basis, 0); }

CPoint3f CCamera::GetUp() const { return Column(m_view.basis, 1); }

}  // namespace Varnoth::Math
