#pragma once
// A listener on a line edition tool's four slots ("BeginUpdate", "Update", "FinishUpdate",
// "SelectionUpdate") that logs each with the indices its record names ("slot Update 1 3"). It never
// stops the walk, and leaves the tool as it is destroyed.
#include "Notifier.h"

namespace Mirevo::LineToolDeskTesting {

class CToolSlotLog : public Varnoth::Core::CBaseNotifyListener {
public:
  explicit CToolSlotLog(Varnoth::Core::INotifier* tool);

  const char* GetName() override { return "ToolSlotLog"; }
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

protected:
  ~CToolSlotLog() override = default;
};

}  // namespace Mirevo::LineToolDeskTesting
