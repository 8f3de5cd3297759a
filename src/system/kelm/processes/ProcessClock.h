#pragma once
// Where the process manager reads time: the native milliseconds and the processor's cycle counter,
// both the platform's, frame-stepped when it runs so (Platform/Clock.h). Tests hand the manager a
// clock of their own, so that they decide when time passes.
#include "VarnothTypes.h"

namespace Varnoth::Kelm {

class CProcessClock {
public:
  virtual ~CProcessClock() = default;
  // Milliseconds, wrapping at 32 bits.
  virtual ULong GetNativeTime();
  // Read after a serialising instruction, so that the work measured has completed.
  virtual UInt64 ReadCycleCounter();

  // The machine's own clock.
  static CProcessClock& Machine();
};

}  // namespace Varnoth::Kelm
