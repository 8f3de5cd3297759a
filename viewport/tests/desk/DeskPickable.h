#pragma once
// A pickable object of the desk scene that tells the log what reaches it: the focus it gains and
// loses, and each 3D event its handler receives with the ray as given (in its node's frame). Picked
// by a ray through its box, and by a rectangle that holds its projected centre.
#include <string>

#include "PickableDrawing.h"

namespace Mirevo::DeskTesting {

class CDeskPickable : public PickingTesting::CPickableDrawing {
public:
  using CPickableDrawing::CPickableDrawing;

  const char* GetName() override { return "DeskPickable"; }

  // I3DEventHandler, as the object's own handler.
  void AcquireFocus(Varnoth::Long focusMode) override;
  void NotifyEvent(ViewportEvent3D* event) override;
  void LoseFocus() override;

  bool IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          ViewportEvent3D* event) override;

protected:
  ~CDeskPickable() override = default;
};

}  // namespace Mirevo::DeskTesting
