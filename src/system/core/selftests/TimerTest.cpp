/*
 * Times a fixed sleep with the engine timer and raises when the two disagree.
 */
#include "selftests/CoreSelfTests.h"

#include <cmath>

#include "ErrorHandler.h"
#include "Platform/Process.h"
#include "Timer.h"

namespace Varnoth::Core {

namespace {

constexpr ULong kSleepMs = 2000;
constexpr double kSleepSeconds = 2.0;
constexpr double kTolerance = 0.1;

}  // namespace

void CTimerTest::Run() {
  const float start = CTimer::GetTime();
  Platform::SleepMilliseconds(kSleepMs);
  const float end = CTimer::GetTime();
  // Positive when the timer ran short: 1.95 measured seconds give 0.05 and pass, 2.3 give -0.3 and
  // raise.
  const double deviation = kSleepSeconds - (end - start);
  if (std::fabs(deviation) > kTolerance) Raise(Format("Check timer: %f", deviation));
}

}  // namespace Varnoth::Core
