// The viewport's ties to the window layer's "MouseMsg" and "KeybdMsg" slots.
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IKelm.h"
#include "Kernel.h"
#include "grob/Viewport.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char kKelmProperty[] = "Kelm.kelm";

// The window layer's notifier, or null when no window layer is published.
Core::INotifier* KelmNotifier() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty(kKelmProperty)) return nullptr;
  ICommon* kelm = config.GetProperty(kKelmProperty).GetInterface(Kelm::IKelm::iid);
  return kelm != nullptr ? static_cast<Core::INotifier*>(kelm->GetInterface(Core::INotifier::iid)) : nullptr;
}

ULong SlotOf(Core::INotifier& kelm, const char* name, const char* failure) {
  ULong slot = 0;
  if (!kelm.ExistSlot(name, slot)) Raise(failure);
  return slot;
}

}  // namespace

void CViewport::Connect() {
  Core::INotifier* kelm = KelmNotifier();
  if (kelm == nullptr) return;
  const ULong mouseSlot = SlotOf(*kelm, "MouseMsg", "CViewport can't get the MouseMsg slot in Kelm.");
  const ULong keyboardSlot = SlotOf(*kelm, "KeybdMsg", "CViewport can't get the KeybdMsg slot in Kelm.");
  ULong handle = 0;
  if (kelm->IsConnected(mouseSlot, this, handle)) return;
  m_mouseListenerHandle = kelm->AddListener(mouseSlot, this, Core::INotifier::eDefaultPriority);
  m_keyboardListenerHandle = kelm->AddListener(keyboardSlot, this, Core::INotifier::eDefaultPriority);
}

// Also run while the viewport is destroyed: it never raises, whatever window layer is published.
void CViewport::Disconnect() {
  Core::INotifier* kelm = KelmNotifier();
  ULong mouseSlot = 0;
  ULong handle = 0;
  if (kelm == nullptr || !kelm->ExistSlot("MouseMsg", mouseSlot) || !kelm->IsConnected(mouseSlot, this, handle)) return;
  kelm->RemoveListener(m_mouseListenerHandle);
  kelm->RemoveListener(m_keyboardListenerHandle);
}

}  // namespace Mirevo
