#pragma once
// A listener that logs what one notification slot brings it: a viewport's 3D-event slots with the
// record's ray and state, or the window layer's "MouseMsg" with the message's type and place. It
// never stops the walk, and leaves every notifier as it is destroyed.
#include <string>

#include "Notifier.h"

namespace Mirevo::DeskTesting {

class CSlotProbe : public Varnoth::Core::CBaseNotifyListener {
public:
  // Listens to `slot` of `notifier` at `priority`; its lines begin with `prefix`.
  CSlotProbe(Varnoth::Core::INotifier* notifier, const char* slot, Varnoth::ULong priority, std::string prefix);

  const char* GetName() override { return "SlotProbe"; }
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

protected:
  ~CSlotProbe() override = default;

private:
  std::string m_prefix;
};

}  // namespace Mirevo::DeskTesting
