#pragma once
// The viewport's own handler of its 3D events: the two modes of the viewport turn the left
// ("Fire") and right ("Change") buttons into orbit, pan and zoom of the camera, zooming to a
// dragged rectangle, and picking and selecting by click or by rectangle; a move without a button
// sets the hover cursor. An event it used is marked consumed in the viewport, which then keeps it
// from the selected objects.
#include <cstdint>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Mirevo/I3DEventHandler.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "navigation/SelectionUpdate.h"

namespace Mirevo {

class CViewport;

class C3DEventHandler : public Varnoth::CObject<Varnoth::CBaseObject, I3DEventHandler> {
public:
  // The viewport holds the handler, so the handler does not hold it.
  explicit C3DEventHandler(CViewport* viewport) : m_viewport(viewport) {}

  const char* GetName() override { return "C3DEventHandler"; }
  Varnoth::ULong GetImplID() override { return static_cast<Varnoth::ULong>(-1); }

  void AcquireFocus(Varnoth::Long) override {}
  void NotifyEvent(ViewportEvent3D* event) override;
  void LoseFocus() override {}

  // Nothing in the program changes these; they are the selection's answer to Control and Shift.
  void SetControlToggles(bool toggles) { m_keys.controlToggles = toggles; }
  void SetShiftAdds(bool adds) { m_keys.shiftAdds = adds; }

private:
  using CPoint2f = Varnoth::Math::CPoint2f;

  // One mouse button's side: the mode it follows and its drag flag.
  struct CButton {
    ViewportMode mode;
    bool& drag;
    bool secondary;
  };
  CButton Primary();
  CButton Secondary();

  void OnButton(ViewportEvent3D& event, const CButton& button);
  void Press(ViewportEvent3D& event, const CButton& button);
  void PressInMode(ViewportEvent3D& event, const CButton& button);
  void Release(ViewportEvent3D& event, const CButton& button);
  void ReleaseInMode(ViewportEvent3D& event, const CButton& button);
  void OnMiddle(ViewportEvent3D& event);
  void OnMove(ViewportEvent3D& event);
  void DragInMode(ViewportEvent3D& event, const CButton& button);
  void Navigate(ViewportMode mode, const CPoint2f& p);
  void Hover(ViewportEvent3D& event);
  void OnCtrl(ViewportEvent3D& event);
  void OnShift(ViewportEvent3D& event);
  void OnWheel(ViewportEvent3D& event);

  // The scene root, asked for its picks.
  Varnoth::AutoPtr<IIntersectable> PickableScene();
  // Picks; each true when something was hit.
  bool ClickPick(ViewportEvent3D& event);
  bool SelectedObjectsPick(ViewportEvent3D& event);
  void RectangleSelection(ViewportEvent3D& event);
  void RectangleZoom(ViewportEvent3D& event);

  // The press takes the mouse for this viewport when it lies inside it.
  void TakeMouse(const CPoint2f& p);
  void LetMouseGo();
  void ZoomDrag();
  bool OrbitIsAMode();
  void Consume();

  CViewport* m_viewport;
  CSelectionKeys m_keys;
  std::uint16_t m_modifierMask = 0;  // bit 0 Control, bit 1 Shift
  CPoint2f m_start;  // at the last press
  CPoint2f m_last;   // at the drag's previous event
};

}  // namespace Mirevo
