#pragma once
// What a viewport publishes on its six slots ("VLeftDown", "VLeftUp", "VRightDown", "VRightUp",
// "VMouseMove", "VKeyboard"): the 3D event flattened into a notification record that other libraries
// read. Its class id is taken from Core's counter when the library loads.
#include <cstdint>

#include "Math/Point.h"
#include "Notifier.h"

namespace Mirevo {

class CViewportCamera;
class ISceneGraphNode;
struct ViewportEvent3D;

class CViewportNotificationInfo : public Varnoth::Core::CNotificationInfo {
public:
  static Varnoth::ULong CID;

  // Only the class id is set.
  CViewportNotificationInfo();
  // Every field.
  CViewportNotificationInfo(const CViewportNotificationInfo& other);
  // Listeners keep one record and refresh it from the latest event: only the position, the ray, the
  // camera and the key flags follow; the class id, the viewport's origin and size, the key
  // character, the node and the state stay the target's own.
  CViewportNotificationInfo& operator=(const CViewportNotificationInfo& other);

  // Every field from the event (the camera is the event's, which the viewport sets to its own).
  void Fill(const ViewportEvent3D& event);

  Varnoth::Math::CPoint2f viewportOrigin;  // left, top as fractions of the window
  Varnoth::Math::CPoint2f viewportSize;    // width, height in pixels
  Varnoth::Math::CPoint2f position;        // -1..1 left to right, -1..1 bottom to top
  Varnoth::Math::CPoint3f rayOrigin;       // world space
  Varnoth::Math::CPoint3f rayDirection;    // world space, unit length
  char keyChar = 0;
  CViewportCamera* camera = nullptr;
  ISceneGraphNode* node = nullptr;
  Varnoth::Long state = 0;
  std::uint32_t keyFlags = 0;  // the 16 MK_ bits of the event
};

}  // namespace Mirevo
