#include "Platform/Clock.h"

#include <ctime>

namespace Varnoth::Platform {

namespace {

std::int64_t ReadNanoseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

std::int64_t ReadMonotonicCounter() { return ReadNanoseconds(CLOCK_MONOTONIC); }

std::int64_t MonotonicCounterFrequency() { return 1000000000; }

std::int64_t ReadRawNanoseconds() { return ReadNanoseconds(CLOCK_MONOTONIC_RAW); }

}  // namespace Varnoth::Platform
