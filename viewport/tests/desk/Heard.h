#pragma once
// What the desk programs listen with: a listener that calls back with every record a slot brings
// (it never stops the walk), and the key a keyboard record presses.
#include <functional>
#include <utility>

#include "Kelm/KelmNotifications.h"
#include "Notifier.h"

namespace Mirevo::DeskTesting {

class CHeard : public Varnoth::Core::CBaseNotifyListener {
public:
  explicit CHeard(std::function<void(Varnoth::Core::CNotificationInfo*)> heard) : m_heard(std::move(heard)) {}
  const char* GetName() override { return "Heard"; }
  ListenerRetInfo Notify(const Varnoth::FastString&, Varnoth::Core::INotifier*, Varnoth::Core::CNotificationInfo* info) override {
    m_heard(info);
    return eContinue;
  }

private:
  std::function<void(Varnoth::Core::CNotificationInfo*)> m_heard;
};

// The virtual key of a key press (the capital letter or the digit), or 0.
inline char PressedKey(Varnoth::Core::CNotificationInfo* info) {
  using Varnoth::Kelm::CKeybdMsgNotificationInfo;
  if (info == nullptr || info->m_uiCID != CKeybdMsgNotificationInfo::CID) return 0;
  const auto* keyboard = static_cast<const CKeybdMsgNotificationInfo*>(info);
  return keyboard->type == CKeybdMsgNotificationInfo::eKeyDown ? static_cast<char>(keyboard->key) : 0;
}

}  // namespace Mirevo::DeskTesting
