#include "Timer.h"

#include "Platform/Clock.h"

namespace Varnoth::Core {

namespace {

// Times count from the Core library's load rather than from the system's start, so that a float
// of seconds keeps its millisecond resolution on a machine that has been up for days.
struct CounterBase {
  Int64 origin;
  Int64 frequency;
};

const CounterBase& Base() {
  static const CounterBase base{Platform::ReadMonotonicCounter(), Platform::MonotonicCounterFrequency()};
  return base;
}

// Fixes the origin while the library loads.
[[maybe_unused]] const CounterBase& g_baseAtLoad = Base();

}  // namespace

ULong CTimer::GetNativeTime() {
  const CounterBase& base = Base();
  Int64 ticks = Platform::ReadMonotonicCounter() - base.origin;
  Int64 frequency = base.frequency;
  if (frequency <= 0) return 0;  // no counter: time stands still
  // Split so that ticks * 1000 cannot overflow with a nanosecond counter.
  Int64 milliseconds = ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
  return static_cast<ULong>(milliseconds);
}

float CTimer::GetTime() { return static_cast<float>(GetNativeTime()) * 0.001f; }

UInt64 CHighPrecisionTimer::GetTime() { return Platform::ReadCycleCounter(); }

}  // namespace Varnoth::Core
