// The viewport's notification record. Its class id is defined with the library's other records, in
// their load order (plugin/ViewportModule.cpp).
#include "Mirevo/ViewportNotificationInfo.h"

#include "Mirevo/ViewportEvent3D.h"

namespace Mirevo {

CViewportNotificationInfo::CViewportNotificationInfo() { m_uiCID = CID; }

CViewportNotificationInfo::CViewportNotificationInfo(const CViewportNotificationInfo& other) = default;

CViewportNotificationInfo& CViewportNotificationInfo::operator=(const CViewportNotificationInfo& other) {
  position = other.position;
  rayOrigin = other.rayOrigin;
  rayDirection = other.rayDirection;
  camera = other.camera;
  keyFlags = other.keyFlags;
  return *this;
}

void CViewportNotificationInfo::Fill(const ViewportEvent3D& event) {
  viewportOrigin = event.viewportOrigin;
  viewportSize = event.viewportSize;
  position = event.position;
  rayOrigin = event.rayOrigin;
  rayDirection = event.rayDirection;
  keyChar = event.keyChar;
  camera = event.camera;
  node = event.node;
  state = event.State();
  keyFlags = event.keyFlags;
}

}  // namespace Mirevo
