// Placeholder until the event manager lands.
#include "events/GUIEventManager.h"

namespace Varnoth::Wexel {

CGUIEventManager::CGUIEventManager() = default;
CGUIEventManager::~CGUIEventManager() = default;
Long CGUIEventManager::SetCapture(Voxadel::IGrob*) { return eCaptured; }
Long CGUIEventManager::ReleaseCapture(Voxadel::IGrob*) { return eReleased; }
Long CGUIEventManager::GetCapture(Voxadel::IGrob*& grob) {
  grob = nullptr;
  return 0;
}
Long CGUIEventManager::GetWidth() { return 0; }
Long CGUIEventManager::GetHeight() { return 0; }
CGUIEventManager::ListenerRetInfo CGUIEventManager::Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo*) {
  return eContinue;
}

}  // namespace Varnoth::Wexel
namespace Varnoth::Wexel {
Voxadel::IGrob* CGUIEventManager::GetMouseMessageGrob() { return nullptr; }
Voxadel::IGrob* CGUIEventManager::GetKeybdMessageGrob() { return nullptr; }
}  // namespace Varnoth::Wexel
