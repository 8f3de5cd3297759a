#include "Platform/Clock.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Platform/Processor.h"

namespace Varnoth::Platform {

namespace {

constexpr const char kFrameStepSwitch[] = "VARNOTH_FRAME_MS";
constexpr std::int64_t kNanosecondsPerMillisecond = 1000000;
// A tenth of a millisecond of nominal cycles: small beside a frame, large enough that the sections
// of a frame show in its figures.
constexpr std::uint64_t kCyclesPerReading = 100000;

std::int64_t ReadNanoseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Milliseconds per drain; 0 without the switch (or with it empty, as every switch of the platform).
// Nothing of the program can run on a clock it was not asked for: a bad value ends it here.
std::uint32_t ReadFrameStep() {
  const char* text = std::getenv(kFrameStepSwitch);
  if (text == nullptr || *text == '\0') return 0;
  std::uint32_t step = 0;
  const char* end = text + std::strlen(text);
  auto [next, failure] = std::from_chars(text, end, step);
  if (failure == std::errc() && next == end && step > 0) return step;
  std::fprintf(stderr, "%s=\"%s\" is not a positive whole number of milliseconds (1 to 4294967295)\n",
               kFrameStepSwitch, text);
  std::fflush(nullptr);
  std::_Exit(1);
}

// Shared by every thread; the drains come from the main thread's pump. Readings of the cycle counter
// from other threads would add to one another's, so only one thread's readings follow its structure.
struct SteppedClock {
  const std::uint32_t stepMilliseconds = ReadFrameStep();
  std::atomic<std::uint64_t> drains{0};
  std::atomic<std::uint64_t> readings{0};

  std::int64_t Nanoseconds() const {
    return static_cast<std::int64_t>(drains.load(std::memory_order_relaxed) * stepMilliseconds) *
           kNanosecondsPerMillisecond;
  }
};

SteppedClock& Stepped() {
  static SteppedClock clock;
  return clock;
}

// Read while the library loads, so that a bad value stops the program at its start.
[[maybe_unused]] const SteppedClock& g_steppedAtLoad = Stepped();

}  // namespace

bool IsClockFrameStepped() { return Stepped().stepMilliseconds != 0; }

std::int64_t ReadMonotonicCounter() {
  return IsClockFrameStepped() ? Stepped().Nanoseconds() : ReadNanoseconds(CLOCK_MONOTONIC);
}

std::int64_t MonotonicCounterFrequency() { return 1000000000; }

std::uint64_t ReadCycleCounter() {
  if (!IsClockFrameStepped()) return ReadSerializedTimeStamp();
  SteppedClock& clock = Stepped();
  const std::uint64_t reading = clock.readings.fetch_add(1, std::memory_order_relaxed) + 1;
  return static_cast<std::uint64_t>(clock.Nanoseconds()) + reading * kCyclesPerReading;
}

std::int64_t ReadRawNanoseconds() { return ReadNanoseconds(CLOCK_MONOTONIC_RAW); }

void AdvanceFrameStep() {
  if (IsClockFrameStepped()) Stepped().drains.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Varnoth::Platform
