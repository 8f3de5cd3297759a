// Stand-in bodies until the 3D event dispatch lands; they let the viewport build.
#include "grob/Viewport.h"

namespace Mirevo {

using namespace Varnoth;

CViewport::ListenerRetInfo CViewport::Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo*) {
  return eContinue;
}
void CViewport::RegisterEvent(Long id, const char* name) { m_eventNames[name] = id; }
bool CViewport::ProcessEvent(ViewportEvent3D*) { return false; }
void CViewport::AddEventListener(IViewportEventListener* listener) {
  if (listener != nullptr) m_listeners.push_back(listener);
}
void CViewport::RemoveEventListener(IViewportEventListener*) {}
void CViewport::Connect() {}
void CViewport::Disconnect() {}

}  // namespace Mirevo
