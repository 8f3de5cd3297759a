#pragma once
// One 3D event of a viewport: what happened (a named logic event and its state), where the pointer
// is in the viewport and the pick ray through it, with the camera, the viewport that sent it and the
// scene-graph node of the object receiving it.
#include <cstdint>
#include <string>

#include "Math/Point.h"
#include "Tactor/LogicEvent.h"
#include "VarnothTypes.h"

namespace Mirevo {

class CViewportCamera;
class ISceneGraphNode;
class IViewport;

// Ids of the event names every viewport knows from construction.
enum ViewportEventId : Varnoth::Long {
  eEventFire = 4,
  eEventChange = 5,
  eEventMiddle = 6,
  eEventMouseXMove = 7,
  eEventMouseYMove = 8,
  eEventCtrl = 9,
  eEventShift = 10,
  eEventMouseWheel = 12,
};

// MK_ bits of the mouse message's key flags that the viewport side reads.
inline constexpr std::uint16_t kKeyFlagShift = 4;
inline constexpr std::uint16_t kKeyFlagControl = 8;

struct ViewportEvent3D {
  Varnoth::Long type = 0;                          // id mapped from the name
  std::string eventType;                           // "Fire", "Change", "MouseXMove", ...
  std::uint32_t reserved = 0;                      // zero in every event built here
  Varnoth::Tactor::LogicEvent* event = nullptr;    // only its state is read: 0, 1 start, 2 held, 4 end
  char keyChar = 0;                                // the character of a "KeyPressed" event
  std::uint16_t keyFlags = 0;                      // MK_ bits of the mouse message
  CViewportCamera* camera = nullptr;
  ISceneGraphNode* node = nullptr;                 // node of the object receiving the event
  Varnoth::Math::CPoint3f rayOrigin;
  Varnoth::Math::CPoint3f rayDirection;            // unit length
  Varnoth::Math::CPoint2f position;                // -1..1 left to right, -1..1 bottom to top
  Varnoth::Math::CPoint2f viewportOrigin;          // left, top as fractions of the window
  Varnoth::Math::CPoint2f viewportSize;            // width, height in pixels
  IViewport* viewport = nullptr;

  // The logic event's state, 0 without one.
  Varnoth::Long State() const { return event != nullptr ? event->state : 0; }
};

}  // namespace Mirevo
