#pragma once
// The GUI library's camera: the Math library's picking camera with its own defaults (near 10, far
// 2000), pick rays through window pixels, and framing and zooming of its own. What it shares with
// the viewport library's camera of the same name lives in the Math library.
#include <cstdint>

#include "Math/PickCamera.h"
#include "Math/Point.h"

namespace Varnoth::Wexel {

// The text that tells a user how the mouse and keys move a camera. Nothing reads it yet.
extern const char kMovementHelpText[];

class CViewportCamera;

// The navigation settings a camera owns: a plain record.
struct CMouseNavCtrl {
  explicit CMouseNavCtrl(CViewportCamera* ownerCamera) : owner(ownerCamera) {}

  int32_t mode = 0;
  const char* helpText = kMovementHelpText;
  Math::CPoint3f target{0, 0, 0};  // orbit and framing centre
  float distance = 1.0f;
  CViewportCamera* owner;
};

class CViewportCamera : public Math::CPickCamera {
public:
  CViewportCamera();
  CViewportCamera(const CViewportCamera& other);
  // Only the navigation control is made anew; the camera keeps its own view and projection.
  CViewportCamera& operator=(const CViewportCamera& other);
  ~CViewportCamera() override;

  CMouseNavCtrl* GetMouseNavCtrl() const { return m_pNavCtrl; }

  // The view from three axes and the size of the view window, as the viewport library's camera
  // has them.
  void SetViewSideUp(const Math::CPoint3f& view, const Math::CPoint3f& side, const Math::CPoint3f& up) {
    CPickCamera::SetViewSideUp(view, side, up);
  }
  float GetWindowWidth() const { return CPickCamera::GetWindowWidth(); }
  float GetWindowHeight() const { return CPickCamera::GetWindowHeight(); }

  // The ray through the centre of a window pixel of a viewport whose top-left corner lies at
  // `viewportOrigin` and whose size is `viewportSize`, both in pixels. A perspective ray starts on
  // the near plane; the direction is not normalised.
  void CalcPixelRay(const Math::CPoint2f& pixel, Math::CPoint3f& origin, Math::CPoint3f& direction,
                    const Math::CPoint2f& viewportOrigin, const Math::CPoint2f& viewportSize) const;
  // The normalised screen position (x right, y up, -1 to 1) of a world point.
  void GetProjectedPoint(const Math::CPoint3f& world, Math::CPoint2f& screen) const;
  // Hit tests against a normalised screen position, with the hit tolerance; a point behind a
  // perspective eye is never hit, and a segment only in front of the near plane.
  bool HitPoint(const Math::CPoint3f& world, const Math::CPoint2f& screen) const;
  bool HitLine(const Math::CPoint3f& a, const Math::CPoint3f& b, const Math::CPoint2f& screen, Math::CPoint3f& hit,
               float& t) const;
  // Zooms an orthographic camera to the screen rectangle of corners c1 and c2; a perspective
  // camera is left as it is.
  void ZoomRectangle(const Math::CPoint2f& c1, const Math::CPoint2f& c2);
  // Frames the box seen along `direction` with `up`; see the source for the two projections.
  void CenterBBox(const Math::CPoint3f& min, const Math::CPoint3f& max, const Math::CPoint3f& direction,
                  const Math::CPoint3f& up, bool adjustPlanes);
  // One unit ahead of the camera.
  void GetTarget(Math::CPoint3f& target) const;

protected:
  void CreateNavControl();

  CMouseNavCtrl* m_pNavCtrl = nullptr;
};

}  // namespace Varnoth::Wexel
