// The viewport camera: construction, its navigation control, pick rays, projection and hit tests.
#include "Mirevo/ViewportCamera.h"

#include "Math/CameraPicking.h"
#include "Math/PointOps.h"

namespace Mirevo {

using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint3f;
using Varnoth::Math::OrthographicDivision;

namespace {

constexpr int32_t kCameraNavigationMode = 2;

}  // namespace

CViewportCamera::CViewportCamera() {
  SetHitProjectedSize(0.01f);
  SetNearPlane(1.0f);
  SetFarPlane(300.0f);
  CreateNavControl();
}

// The copy gets a control of its own, because a control points back to the one camera it was made
// for.
CViewportCamera::CViewportCamera(const CViewportCamera& other) : CPickCamera(other) { CreateNavControl(); }

CViewportCamera& CViewportCamera::operator=(const CViewportCamera&) {
  CreateNavControl();
  return *this;
}

CViewportCamera::~CViewportCamera() { delete m_pNavCtrl; }

// Deletes what the pointer holds, so it must be null or own a control. It is cleared before the
// new one is made; if that throws, the destructor won't delete the old control twice.
void CViewportCamera::CreateNavControl() {
  delete m_pNavCtrl;
  m_pNavCtrl = nullptr;
  m_pNavCtrl = new CMouseNavCtrl(this);
  m_pNavCtrl->mode = kCameraNavigationMode;
}

void CViewportCamera::CalcPixelRay(const CPoint2f& screen, CPoint3f& origin, CPoint3f& direction, const CPoint2f&,
                                   const CPoint2f&) const {
  const CPoint3f onNearPlane{(GetRight() - GetLeft()) * screen.x * 0.5f, (GetTop() - GetBottom()) * screen.y * 0.5f,
                             GetNearPlane()};
  TransformCamToWorld(onNearPlane, origin);
  if (GetProjectionType() != Varnoth::Math::Conic) {
    direction = GetView();
    return;
  }
  // The direction needs the near-plane point, so it is taken before the origin is overwritten with
  // the eye.
  direction = origin - GetPosition();
  origin = GetPosition();
}

void CViewportCamera::GetProjectedPoint(const CPoint3f& world, CPoint2f& screen) const {
  const Varnoth::Math::CPoint4f clip = ProjectToClip(world);
  screen = {clip.x / clip.w, clip.y / clip.w};
}

bool CViewportCamera::HitPoint(const CPoint3f& world, const CPoint2f& screen) const {
  return Varnoth::Math::HitPointOnScreen(*this, world, screen, OrthographicDivision::Skip);
}

bool CViewportCamera::HitLine(const CPoint3f& a, const CPoint3f& b, const CPoint2f& screen, CPoint3f& hit,
                              float& t) const {
  return Varnoth::Math::HitSegmentOnScreen(*this, a, b, screen, hit, t, OrthographicDivision::Skip);
}

}  // namespace Mirevo
