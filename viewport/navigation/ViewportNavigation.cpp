// The camera moves of a viewport that its navigation handler drives: orbit turns the navigation
// node about the navigation target, pan moves the camera across the view, the zoom drag scales the
// field of view or the zoom from what they were at the press.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Math/MatrixOps.h"
#include "Math/PointOps.h"
#include "Math/Rotation.h"
#include "grob/Viewport.h"
#include "navigation/DragState.h"

namespace Mirevo {

using Varnoth::Math::CMatrix;
using Varnoth::Math::CPoint3f;

namespace {

// A perspective field of view at or beyond this would turn the view inside out.
constexpr float kWidestFieldOfView = 178.0f;
// An orthographic zoom at or below this would shrink the view to nothing.
constexpr float kSmallestZoom = 0.01f;

// Half turns (1 is 180 degrees); a positive yaw takes the side axis towards the view, so that the
// scene follows the pointer and the angle read back from the turn has the same sign.
CMatrix<float, 3, 3> Turn(const CPoint3f& axis, float halfTurns) {
  return Varnoth::Math::RotationFromAxisAngle(axis, -halfTurns * std::numbers::pi_v<float>);
}

// Within plus or minus half the limit when the limit applies.
float Limited(float angle, bool applies, float limit) {
  if (!applies) return angle;
  const float half = std::abs(limit) * 0.5f;
  return std::clamp(angle, -half, half);
}

bool IsPerspective(const CViewportCamera& camera) {
  return camera.GetProjectionType() == Varnoth::Math::Conic;
}

}  // namespace

void CViewport::Orbit(float dYaw, float dPitch) {
  if (m_navigationNode == nullptr) return;
  m_navigationYaw = Limited(m_navigationYaw + dYaw, m_limitYaw, m_yawLimit);
  m_navigationPitch = Limited(m_navigationPitch + dPitch, m_limitPitch, m_pitchLimit);
  const CMatrix<float, 3, 3> turn =
      Turn({0.0f, 1.0f, 0.0f}, m_navigationYaw) * Turn(m_camera.GetSide(), -m_navigationPitch);
  // Moved to the target, turned and moved back.
  const CPoint3f target = m_camera.GetMouseNavCtrl()->target;
  m_navigationNode->SetTransform({turn, target - target * turn});
}

void CViewport::Pan(float dx, float dy) {
  float across = m_camera.GetWindowWidth() * dx * -0.5f;
  float up = m_camera.GetWindowHeight() * dy * -0.5f;
  if (IsPerspective(m_camera)) {
    // The window lies on the near plane; at the target it is that much larger.
    const float scale = Varnoth::Math::Distance(m_camera.GetPosition(), m_camera.GetMouseNavCtrl()->target) /
                        m_camera.GetNearPlane();
    across *= scale;
    up *= scale;
  }
  m_camera.SetPosition(m_camera.GetPosition() + m_camera.GetSide() * across + m_camera.GetUp() * up);
  UpdateProjection();
}

void CViewport::VerticalPan(float dy) {
  float up = m_camera.GetWindowHeight() * dy * -0.5f;
  if (IsPerspective(m_camera)) {
    up *= Varnoth::Math::Distance(m_camera.GetPosition(), m_camera.GetMouseNavCtrl()->target) /
          m_camera.GetNearPlane();
  }
  m_camera.SetPosition(m_camera.GetPosition() + m_camera.GetUp() * up);
  UpdateProjection();
}

void CViewport::ZoomDrag(float startY, float currentY, const CPressSnapshot& press) {
  const float delta = currentY - startY;
  const float scale = std::exp(-delta);
  if (IsPerspective(m_camera)) {
    const float fov = press.fov * scale;
    if (fov > kWidestFieldOfView) return;
    m_camera.SetFov(fov);
  } else {
    const float zoom = press.zoom * scale;
    if (!(zoom > kSmallestZoom)) return;
    m_camera.SetZoom(zoom);
    // Closing in on the pressed point keeps it under the pointer.
    const float towardsAnchor = delta > 0.0f ? 1.0f - scale : std::exp(delta) - 1.0f;
    m_camera.SetPosition(press.position + (press.anchor - press.position) * towardsAnchor);
  }
  UpdateProjection();
}

}  // namespace Mirevo
