#pragma once
// The clocks that every part of the system reads. They are the machine's, or with
// VARNOTH_FRAME_MS=N, for runs without a person, the frame-stepped clock: time stands still between
// drains of the message pump and advances N ms at each, so that whatever is timed (process timers,
// the profiler's figures, message times) follows the frame number, never the machine's speed.
// A value that is not a positive whole number stops the program at its start, naming the switch.
#include <cstdint>

namespace Varnoth::Platform {

// Ticks of the monotonic clock, and the ticks per second. It never goes back, whatever happens to
// the wall clock.
std::int64_t ReadMonotonicCounter();
std::int64_t MonotonicCounterFrequency();

// The cycle counter that work is timed with (processes, profile sections): the processor's
// time-stamp counter, read once earlier instructions have completed. Stepped, it counts a nominal
// cycle per nanosecond of the stepped clock plus a fixed amount at every reading, so that a timed
// piece of work lasts by the readings made inside it: by its structure.
std::uint64_t ReadCycleCounter();

// Nanoseconds of the clock that no time adjustment slews: the reference for measuring processor
// cycles. Always the machine's, stepped or not.
std::int64_t ReadRawNanoseconds();

// True with VARNOTH_FRAME_MS.
bool IsClockFrameStepped();

// For the message pump alone: one drain has ended, the stepped clock advances one step.
void AdvanceFrameStep();

}  // namespace Varnoth::Platform
