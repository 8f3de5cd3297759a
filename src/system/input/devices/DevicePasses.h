#pragma once
// Once per update each device's new data becomes events in the frame queue: the keyboard's and
// the mouse's records, and every controller's state. Keys and buttons going down run their binds.
#include "devices/InputClock.h"
#include "devices/TactorDevices.h"
#include "listeners/ListenerQueues.h"
#include "mappings/EventMappings.h"

namespace Varnoth::Tactor {

struct PassContext {
  const CEventMappings& mappings;
  CListenerQueues& queues;
  IInputClock& clock;
  ULong tickOffset;      // device tick minus native time
  ULong sysIniTimeMs;    // the origin of event times on the native clock
  ULong frameTimeMs;     // the frame's time, at which its listeners pop: no record is stamped later
  ULong& lastControllerRead;
};

// Each returns the number of events it queued.
Long KeyboardPass(const CTactorDevices& devices, PassContext& context);
Long MousePass(const CTactorDevices& devices, PassContext& context);
Long ControllerPass(const CTactorDevices& devices, PassContext& context);

}  // namespace Varnoth::Tactor
