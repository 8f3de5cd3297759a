/*
 * Sets a camera up for a described view and converts between pixels and screen coordinates. The
 * two conversions are inverses, so a change to one needs the same change in the other.
 */
#include "SceneViews.h"

#include <cstdio>

namespace Mirevo::SceneTesting {

using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint3f;

std::string CSceneView::Name() const {
  // Indexed by the pose's numeric value, so the order must match the enum's.
  const char* poses[] = {"above", "low", "below rolled"};
  char name[96];
  std::snprintf(name, sizeof name, "%s zoom %g aspect %.3f %s",
                projection == Projection::Perspective ? "perspective" : "orthographic", static_cast<double>(zoom),
                static_cast<double>(aspect), poses[static_cast<int>(pose)]);
  return name;
}

void Aim(CViewportCamera& camera, const CSceneView& view) {
  if (view.projection == Projection::Perspective) {
    camera.SetProjectionType(Varnoth::Math::Conic);
    camera.SetProjection(60.0f, view.aspect, 0.5f, 50.0f);
  } else {
    camera.SetProjectionType(Varnoth::Math::Ortho);
    const float halfHeight = 1.6f;
    // The width is scaled by the aspect to keep shapes undistorted: at 1.5 the half extents are
    // 2.4 and 1.6.
    camera.SetProjection(-halfHeight * view.aspect, halfHeight * view.aspect, -halfHeight, halfHeight, 0.1f, 50.0f);
  }
  camera.SetZoom(view.zoom);
  switch (view.pose) {
    case Pose::Above:
      camera.LookAt({2.4f, 2.2f, -3.0f}, {0, 0, 0}, {0, 1, 0});
      break;
    case Pose::Low:
      camera.LookAt({-3.9f, 0.45f, -1.3f}, {0, 0, 0}, {0, 1, 0});
      break;
    case Pose::BelowRolled:
      camera.LookAt({1.2f, -2.9f, 2.5f}, {0, 0, 0}, {1, 0.3f, 0});
      break;
  }
}

CPoint2f ScreenOfPixel(const CPixelRect& rect, float px, float py) {
  // The half moves from a pixel's index to its centre: in a rectangle 200 wide from 0, pixel 0
  // maps to -0.995. Screen y points up while rows count down, hence the flipped sign.
  return {2 * (px - static_cast<float>(rect.x) + 0.5f) / static_cast<float>(rect.width) - 1,
          1 - 2 * (py - static_cast<float>(rect.y) + 0.5f) / static_cast<float>(rect.height)};
}

CPoint2f PixelOfScreen(const CPixelRect& rect, const CPoint2f& screen) {
  return {static_cast<float>(rect.x) + (screen.x + 1) / 2 * static_cast<float>(rect.width) - 0.5f,
          static_cast<float>(rect.y) + (1 - screen.y) / 2 * static_cast<float>(rect.height) - 0.5f};
}

}  // namespace Mirevo::SceneTesting
