#pragma once
// The two clocks the input system reads: the native millisecond clock that events are stamped on,
// and the devices' tick that their records carry. Tests give their own.
#include "VarnothTypes.h"

namespace Varnoth::Tactor {

class IInputClock {
public:
  virtual ULong NativeTime() = 0;
  virtual ULong TickCount() = 0;

protected:
  ~IInputClock() = default;
};

// Core's native time and the platform's device tick.
IInputClock& SystemInputClock();

}  // namespace Varnoth::Tactor
