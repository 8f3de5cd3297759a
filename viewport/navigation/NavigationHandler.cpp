/*
 * Translates viewport events into camera movement, picks and selection changes. NotifyEvent reads
 * the modifier keys and dispatches by event type; a button press records the start point and
 * camera, sets a drag flag and acts by mode, moves then continue the drag, and the release
 * finishes any rectangle and clears the flags. The flags and camera snapshot live in the shared
 * LibraryDrag record, while the start and previous points belong to each handler. Moves act on a
 * drag only while some viewport holds the mouse.
 */
#include "navigation/NavigationHandler.h"

#include <algorithm>
#include <cmath>

#include "Math/PointOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "grob/Viewport.h"
#include "navigation/DragState.h"
#include "scenegraph/LocalRay.h"

namespace Mirevo {

using Varnoth::AutoPtr;
using Varnoth::Math::CPoint2f;

namespace {

constexpr Varnoth::Long kPressed = 1;
constexpr Varnoth::Long kHeld = 2;
constexpr Varnoth::Long kReleased = 4;
// Unnamed mode in which a drag pans vertically.
constexpr ViewportMode kModeVerticalPan = ViewportMode{3};
// A rectangle whose corners lie closer than this selects and zooms nothing.
constexpr float kSmallestRectangle = 0.001f;

bool IsNavigation(ViewportMode mode) { return mode == eModeOrbit || mode == eModePan || mode == eModeZoom; }
bool IsPicking(ViewportMode mode) { return mode == eModeSelection || mode == eModeMove; }
// Viewport coordinates run from -1 to 1 on both axes, edges included.
bool InsideViewport(const CPoint2f& p) { return std::abs(p.x) <= 1.0f && std::abs(p.y) <= 1.0f; }

// The rectangle two points span, by its left-top and right-bottom corners.
struct CScreenRectangle {
  CPoint2f leftTop, rightBottom;

  // Y grows upwards, so the top is the larger y: points (0.2, -0.1) and (-0.3, 0.4) give left-top
  // (-0.3, 0.4) and right-bottom (0.2, -0.1), whichever was pressed first.
  CScreenRectangle(const CPoint2f& a, const CPoint2f& b)
      : leftTop{std::min(a.x, b.x), std::max(a.y, b.y)}, rightBottom{std::max(a.x, b.x), std::min(a.y, b.y)} {}
};

// Measures the diagonal, so a long rectangle of almost no height still counts.
bool TooSmall(const CPoint2f& a, const CPoint2f& b) { return Varnoth::Math::Distance(a, b) < kSmallestRectangle; }

}  // namespace

// The drag member is a reference into the shared record, so setting it through a const CButton
// changes the library's flag. The mode is read afresh for each event.
C3DEventHandler::CButton C3DEventHandler::Primary() {
  return {m_viewport->GetViewportMode(), LibraryDrag().primaryDrag, false};
}

C3DEventHandler::CButton C3DEventHandler::Secondary() {
  return {m_viewport->GetSecondaryMode(), LibraryDrag().secondaryDrag, true};
}

void C3DEventHandler::NotifyEvent(ViewportEvent3D* event) {
  // Set before the dispatch, so the handler of this very event already sees its modifiers; OnCtrl
  // and OnShift then overrule them from the key's own state.
  m_keys.controlHeld = (event->keyFlags & kKeyFlagControl) != 0;
  m_keys.shiftHeld = (event->keyFlags & kKeyFlagShift) != 0;
  switch (event->type) {
    case eEventFire: OnButton(*event, Primary()); break;
    case eEventChange: OnButton(*event, Secondary()); break;
    case eEventMiddle: OnMiddle(*event); break;
    case eEventMouseXMove:
    case eEventMouseYMove: OnMove(*event); break;
    case eEventCtrl: OnCtrl(*event); break;
    case eEventShift: OnShift(*event); break;
    case eEventMouseWheel: OnWheel(*event); break;
    default: Consume(); break;
  }
}

void C3DEventHandler::OnButton(ViewportEvent3D& event, const CButton& button) {
  if (event.State() == kPressed) Press(event, button);
  if (event.State() == kReleased) Release(event, button);
}

void C3DEventHandler::Press(ViewportEvent3D& event, const CButton& button) {
  // Both points start equal, so the first move of the drag is measured from the press.
  m_start = m_last = event.position;
  LibraryDrag().press = CPressSnapshot::Take(*m_viewport->GetCamera(), m_start);
  button.drag = true;
  TakeMouse(event.position);
  // The secondary button's mode governs navigation while it is down; Release puts the primary mode
  // back.
  if (button.secondary) m_viewport->SetNavigationControlMode(button.mode);
  PressInMode(event, button);
}

void C3DEventHandler::PressInMode(ViewportEvent3D& event, const CButton& button) {
  CDragState& drag = LibraryDrag();
  if (IsNavigation(button.mode)) {
    // Shift matters only at the press: the flag lasts until the button is released, even if the
    // key is let go earlier.
    if (button.secondary && m_keys.shiftHeld) drag.pitchDrag = true;
    Consume();
  } else if (button.mode == eModeSelection) {
    // A hit selects at once; only a press on empty space arms the rectangle.
    drag.rectanglePending = !ClickPick(event);
  } else if (button.mode == eModeMove) {
    // With nothing selected there is nothing to move, so the press picks as in selection mode.
    if (m_viewport->GetSelection()->empty()) {
      drag.rectanglePending = !ClickPick(event);
    } else if (button.secondary) {
      // Tests the selected objects alone and leaves the selection unchanged, whereas ClickPick
      // would update it.
      drag.rectanglePending = !SelectedObjectsPick(event);
    } else {
      const bool hit = ClickPick(event);
      // A hit is left unconsumed so that the viewport can pass the press on to the selected
      // objects; a miss has nobody to go to.
      if (!hit) Consume();
      drag.rectanglePending = !hit;
    }
  } else if (button.mode == eModeZoomRectangle) {
    drag.rectanglePending = true;
    Consume();
  }
}

void C3DEventHandler::Release(ViewportEvent3D& event, const CButton& button) {
  CDragState& drag = LibraryDrag();
  if (button.secondary) {
    m_viewport->SetNavigationControlMode(m_viewport->GetViewportMode());
    // A pitch drag begun with Shift ends with the button in every navigation mode.
    if (IsNavigation(button.mode)) drag.pitchDrag = false;
  }
  // Must come before the flags are cleared, since it reads both the drag flag and rectanglePending
  // to decide whether a rectangle was drawn.
  ReleaseInMode(event, button);
  m_viewport->HideZoomRectangle();
  drag.rectanglePending = false;
  button.drag = false;
  LetMouseGo();
}

void C3DEventHandler::ReleaseInMode(ViewportEvent3D& event, const CButton& button) {
  const CDragState& drag = LibraryDrag();
  if (IsNavigation(button.mode)) {
    Consume();
  } else if (button.mode == eModeSelection) {
    if (button.drag) RectangleSelection(event);
  } else if (button.mode == eModeMove) {
    // A primary drag that began on an object was a move, so it selects by rectangle only if the
    // press missed; the secondary button needs just its drag flag.
    if (button.drag && (button.secondary || drag.rectanglePending)) RectangleSelection(event);
  } else if (button.mode == eModeZoomRectangle) {
    if (button.drag) RectangleZoom(event);
    Consume();
  }
}

void C3DEventHandler::OnMiddle(ViewportEvent3D& event) {
  // The middle button pitches the camera only when one of the two buttons is set to orbit;
  // otherwise the event is left unconsumed.
  if (!OrbitIsAMode()) return;
  CDragState& drag = LibraryDrag();
  if (event.State() == kPressed) {
    m_start = m_last = event.position;
    m_viewport->HideZoomRectangle();
    drag.rectanglePending = false;
    drag.pitchDrag = true;
    TakeMouse(event.position);
  } else if (event.State() == kReleased) {
    m_viewport->HideZoomRectangle();
    drag.rectanglePending = false;
    drag.pitchDrag = false;
    LetMouseGo();
  }
  Consume();
}

void C3DEventHandler::OnMove(ViewportEvent3D& event) {
  const CDragState& drag = LibraryDrag();
  const CPoint2f p = event.position;
  // Tested first because Shift with the secondary button sets secondaryDrag as well, and the pitch
  // must win over that button's ordinary mode.
  if (drag.pitchDrag) {
    if (CViewport::SomeViewportHoldsMouse()) m_viewport->Orbit(0.0f, p.y - m_last.y);
  } else if (drag.primaryDrag) {
    if (CViewport::SomeViewportHoldsMouse()) DragInMode(event, Primary());
  } else if (drag.secondaryDrag) {
    if (CViewport::SomeViewportHoldsMouse()) DragInMode(event, Secondary());
  } else {
    Hover(event);
  }
  // Updated after the handling, so every handler above measures its step from the previous event.
  m_last = p;
}

void C3DEventHandler::DragInMode(ViewportEvent3D& event, const CButton& button) {
  const CPoint2f p = event.position;
  const bool pending = LibraryDrag().rectanglePending;
  if (IsNavigation(button.mode)) {
    Navigate(button.mode, p);
  } else if (button.mode == kModeVerticalPan) {
    if (m_keys.controlHeld) {
      ZoomDrag();
    } else {
      m_viewport->VerticalPan(p.y - m_last.y);
    }
    Consume();
  } else if (button.mode == eModeSelection && button.secondary) {
    // The secondary button draws its rectangle whether or not the press hit something; the primary
    // one, below, only when it missed.
    m_viewport->ShowZoomRectangle(m_start, p, event);
    Consume();
  } else if (IsPicking(button.mode)) {
    if (pending) m_viewport->ShowZoomRectangle(m_start, p, event);
  } else if (button.mode == eModeZoomRectangle) {
    m_viewport->ShowZoomRectangle(m_start, p, event);
    Consume();
  }
}

void C3DEventHandler::Navigate(ViewportMode mode, const CPoint2f& p) {
  // Control turns an orbit or pan drag into a zoom, and may be pressed or released in mid-drag.
  if (m_keys.controlHeld || mode == eModeZoom) {
    ZoomDrag();
  } else if (mode == eModeOrbit) {
    // Only the horizontal step is used; the vertical angle changes through pitch drags and the
    // wheel.
    m_viewport->Orbit(p.x - m_last.x, 0.0f);
  } else {
    m_viewport->Pan(p.x - m_last.x, p.y - m_last.y);
  }
  Consume();
}

// The zoom follows the pointer as it was at the drag's previous event.
void C3DEventHandler::ZoomDrag() { m_viewport->ZoomDrag(m_start.y, m_last.y, LibraryDrag().press); }

void C3DEventHandler::Hover(ViewportEvent3D& event) {
  if (!IsPicking(m_viewport->GetViewportMode()) && !IsPicking(m_viewport->GetSecondaryMode())) return;
  AutoPtr<IIntersectable> scene = PickableScene();
  if (!InsideViewport(event.position) || scene == nullptr) return;
  HitList hits;
  scene->IntersectRay(hits, event.rayOrigin, event.rayDirection, event.position, &event);
  m_viewport->SetCursor(hits.empty() ? "ArrowCursor" : "CrossCursor");
}

// The mask remembers both keys between events. With Shift already down, pressing Control makes it
// 3 and adds those bits to the event's flags; releasing Control makes it 2, which leaves at most
// the Shift bit in them.
void C3DEventHandler::OnCtrl(ViewportEvent3D& event) {
  m_keys.controlHeld = event.State() == kPressed || event.State() == kHeld;
  if (m_keys.controlHeld) {
    m_modifierMask |= 1;
    event.keyFlags |= m_modifierMask;
  } else {
    m_modifierMask &= ~std::uint16_t{1};
    event.keyFlags &= m_modifierMask;
  }
}

void C3DEventHandler::OnShift(ViewportEvent3D& event) {
  m_keys.shiftHeld = event.State() == kPressed || event.State() == kHeld;
  if (m_keys.shiftHeld) {
    m_modifierMask |= 2;
  } else {
    m_modifierMask &= ~std::uint16_t{2};
  }
  event.keyFlags = m_modifierMask;
}

// The wheel's amount comes in the position's y.
void C3DEventHandler::OnWheel(ViewportEvent3D& event) {
  if (!OrbitIsAMode()) return;
  m_viewport->Orbit(0.0f, event.position.y);
  Consume();
}

AutoPtr<IIntersectable> C3DEventHandler::PickableScene() {
  return AutoPtr<ISceneGraphNode>(m_viewport->GetSceneRoot());
}

bool C3DEventHandler::ClickPick(ViewportEvent3D& event) {
  HitList hits;
  // Without a scene the hit list stays empty and is still applied, so with no modifier held the
  // click clears the selection, just as a miss does.
  if (AutoPtr<IIntersectable> scene = PickableScene(); scene != nullptr)
    scene->IntersectRay(hits, event.rayOrigin, event.rayDirection, event.position, &event);
  // Read before the list is moved into UpdateSelection, after which it can no longer be relied on.
  const bool hit = !hits.empty();
  UpdateSelection(*m_viewport, std::move(hits), m_keys);
  m_viewport->HideZoomRectangle();
  return hit;
}

bool C3DEventHandler::SelectedObjectsPick(ViewportEvent3D& event) {
  const HitList& selection = *m_viewport->GetSelection();
  for (size_t i = 0; i < selection.size(); ++i) {
    AutoPtr<IIntersectable> object = selection[i].object;
    ISceneGraphNode* node = selection[i].node;
    // Set before the test, so that after a hit the event names the node of the object that
    // answered. Entries are tried in selection order and the first hit ends the search.
    event.node = node;
    if (object == nullptr) continue;
    // An object under a node answers picks in that node's frame; one without a node gets the world
    // ray as it is.
    const CLocalRay ray = node != nullptr
                              ? RayInFrame(*node->GetWorldTransform(), event.rayOrigin, event.rayDirection)
                              : CLocalRay{event.rayOrigin, event.rayDirection};
    HitList hits;
    object->IntersectRay(hits, ray.origin, ray.direction, event.position, &event);
    if (!hits.empty()) return true;
  }
  return false;
}

void C3DEventHandler::RectangleSelection(ViewportEvent3D& event) {
  // A click without a drag ends here, which keeps the selection its press has just made.
  if (TooSmall(m_start, event.position)) return;
  const CScreenRectangle rectangle(m_start, event.position);
  HitList hits;
  if (AutoPtr<IIntersectable> scene = PickableScene(); scene != nullptr)
    scene->IntersectRectangle(hits, rectangle.leftTop, rectangle.rightBottom, &event);
  UpdateSelection(*m_viewport, std::move(hits), m_keys);
  m_viewport->HideZoomRectangle();
}

void C3DEventHandler::RectangleZoom(ViewportEvent3D& event) {
  if (TooSmall(m_start, event.position)) return;
  const CScreenRectangle rectangle(m_start, event.position);
  m_viewport->GetCamera()->ZoomRectangle(rectangle.leftTop, rectangle.rightBottom);
  m_viewport->HideZoomRectangle();
}

void C3DEventHandler::TakeMouse(const CPoint2f& p) {
  // A press outside takes no mouse, so unless some viewport already holds it, the moves that
  // follow do not drag.
  if (!InsideViewport(p)) return;
  CViewport::HoldMouse(m_viewport->GetNumber());
  m_viewport->SetActive(true);
}

void C3DEventHandler::LetMouseGo() {
  CViewport::ReleaseMouse();
  m_viewport->SetActive(false);
}

void C3DEventHandler::Consume() { m_viewport->SetEventConsumed(true); }

// Either button set to orbit is enough to enable the middle button and the wheel.
bool C3DEventHandler::OrbitIsAMode() {
  return m_viewport->GetViewportMode() == eModeOrbit || m_viewport->GetSecondaryMode() == eModeOrbit;
}

}  // namespace Mirevo
