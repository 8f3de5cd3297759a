/*
 * Copies the camera's values at a press and provides the single drag record that handlers read and
 * write.
 */
#include "navigation/DragState.h"

#include "Math/PointOps.h"
#include "Mirevo/ViewportCamera.h"

namespace Mirevo {

using Varnoth::Math::CPoint2f;

CPressSnapshot CPressSnapshot::Take(const CViewportCamera& camera, const CPoint2f& pressed) {
  CPressSnapshot snapshot;
  snapshot.windowWidth = camera.GetWindowWidth();
  snapshot.windowHeight = camera.GetWindowHeight();
  snapshot.fov = camera.GetFov();
  snapshot.zoom = camera.GetZoom();
  snapshot.position = camera.GetPosition();
  // Pressed coordinates run from -1 to 1, hence the half: in a window 200 wide, x = 0.5 moves the
  // anchor 200 * 0.5 * 0.5 = 50 along the side vector.
  snapshot.anchor = snapshot.position + camera.GetUp() * (snapshot.windowHeight * pressed.y * 0.5f) +
                    camera.GetSide() * (snapshot.windowWidth * pressed.x * 0.5f);
  return snapshot;
}

CDragState& LibraryDrag() {
  static CDragState state;
  return state;
}

}  // namespace Mirevo
