/*
 * Creates a box hull and registers one listener for its kGetBoxHullSlot notification, keeping the
 * handle that StopListening needs to remove it. GetHullObject then hands out the hull to callers
 * that ask for the box hull interface.
 */
#include "Mirevo/ListenedBoxHull.h"

#include "ErrorHandler.h"
#include "Kernel.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kBoxHullClass = 300110;

}  // namespace

void CListenedBoxHull::Create(Core::INotifyListener* listener, const char* missing) {
  m_hull = AutoPtr<Voxadel::IBoxHull>(Core::CreateObjectByImplID(kBoxHullClass));
  Core::INotifier* notifier = Notifier();
  // Raise must not return here: the next line uses the notifier unchecked.
  if (m_hull == nullptr || notifier == nullptr) Raise(missing);
  m_listenerHandle = notifier->AddListener(Voxadel::kGetBoxHullSlot, listener, Core::INotifier::eDefaultPriority);
  m_listening = true;
}

void CListenedBoxHull::StopListening() {
  Core::INotifier* notifier = Notifier();
  if (m_listening && notifier != nullptr) notifier->RemoveListener(m_listenerHandle);
  // Cleared so that a second call does not remove the same handle again.
  m_listening = false;
}

AutoPtr<Voxadel::IHull> CListenedBoxHull::GetHullObject(Long kind) const {
  if (kind != Voxadel::IBoxHull::iid) return nullptr;
  return AutoPtr<Voxadel::IHull>(m_hull);
}

Core::INotifier* CListenedBoxHull::Notifier() const {
  if (m_hull == nullptr) return nullptr;
  return static_cast<Core::INotifier*>(m_hull->GetInterface(Core::INotifier::iid));
}

}  // namespace Mirevo
