#pragma once
// The time base of every library: one monotonic clock, counted from the Core library's load. Both
// clocks are the platform's (Platform/Clock.h), and so follow its frame-stepped clock when it runs.
#include "VarnothTypes.h"

namespace Varnoth::Core {

class CTimer {
public:
  CTimer() = delete;
  // Milliseconds; wraps around after 2^32 of them.
  static ULong GetNativeTime();
  // Seconds, with millisecond resolution.
  static float GetTime();
};

// The processor's time-stamp counter, for scripts, the profiler and the process manager.
class CHighPrecisionTimer {
public:
  CHighPrecisionTimer() = default;
  CHighPrecisionTimer(const CHighPrecisionTimer&) = default;
  // Read once earlier instructions have completed (LFENCE), as after a serialising CPUID.
  static UInt64 GetTime();
};

}  // namespace Varnoth::Core
