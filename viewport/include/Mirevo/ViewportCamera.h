#pragma once
// The camera of a viewport: the Math library's picking camera with pick rays through normalised
// screen positions (x right, y up, -1 to 1), projection of world points back to them, hit tests
// of points and segments, framing of a box, zooming to a screen rectangle, and the navigation
// settings it owns. Every viewport holds one; tools, pickable objects and plug-ins use it.
#include "Math/PickCamera.h"
#include "Math/Point.h"
#include "Mirevo/MouseNavCtrl.h"

namespace Mirevo {

class CViewportCamera : public Varnoth::Math::CPickCamera {
public:
  // Near 1, far 300, field of view 90 degrees, perspective, hit tolerance 0.01, and a navigation
  // control in mode 2.
  CViewportCamera();
  // The other camera's view and projection, with a navigation control of its own in mode 2.
  CViewportCamera(const CViewportCamera& other);
  // Only the navigation control is made anew; the camera keeps its own view and projection.
  CViewportCamera& operator=(const CViewportCamera& other);
  ~CViewportCamera() override;

  CMouseNavCtrl* GetMouseNavCtrl() const { return m_pNavCtrl; }

  // The ray through a screen position, its direction not normalised: from the near plane along
  // the view for an orthographic camera, from the eye through the near plane for a perspective
  // one. The last two arguments are not used.
  void CalcPixelRay(const Varnoth::Math::CPoint2f& screen, Varnoth::Math::CPoint3f& origin,
                    Varnoth::Math::CPoint3f& direction, const Varnoth::Math::CPoint2f& = {},
                    const Varnoth::Math::CPoint2f& = {}) const;
  // The screen position of a world point, the inverse of CalcPixelRay.
  void GetProjectedPoint(const Varnoth::Math::CPoint3f& world, Varnoth::Math::CPoint2f& screen) const;
  // True when the point projects strictly closer than the hit tolerance to the screen position.
  // A point behind a perspective eye is never hit.
  bool HitPoint(const Varnoth::Math::CPoint3f& world, const Varnoth::Math::CPoint2f& screen) const;
  // The segment a-b against the screen position: on a hit, the fraction t along it and the hit
  // point; otherwise t = -1. A perspective camera tests only the part in front of its near plane.
  bool HitLine(const Varnoth::Math::CPoint3f& a, const Varnoth::Math::CPoint3f& b,
               const Varnoth::Math::CPoint2f& screen, Varnoth::Math::CPoint3f& hit, float& t) const;
  // Zooms to the screen rectangle of corners c1 (left, top) and c2 (right, bottom).
  void ZoomRectangle(const Varnoth::Math::CPoint2f& c1, const Varnoth::Math::CPoint2f& c2);
  // Frames the box (ignored when min exceeds max on any axis); adjustPlanes fits near and far to
  // it. The navigation control's target becomes the box centre.
  void CenterBBox(const Varnoth::Math::CPoint3f& min, const Varnoth::Math::CPoint3f& max, bool adjustPlanes);

protected:
  // Replaces the navigation control by a new one in mode 2.
  void CreateNavControl();

  CMouseNavCtrl* m_pNavCtrl = nullptr;
};

}  // namespace Mirevo
