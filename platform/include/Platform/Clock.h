#pragma once
// The monotonic clocks: they never go back, whatever happens to the wall clock.
#include <cstdint>

namespace Varnoth::Platform {

// Ticks of the monotonic clock, and the ticks per second.
std::int64_t ReadMonotonicCounter();
std::int64_t MonotonicCounterFrequency();

// Nanoseconds of the clock that no time adjustment slews: the reference for processor cycles.
std::int64_t ReadRawNanoseconds();

}  // namespace Varnoth::Platform
