#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FPUControl.h"
#include "Timer.h"

using namespace Varnoth;
using Varnoth::Core::CFPUControl;
using Varnoth::Core::CHighPrecisionTimer;
using Varnoth::Core::CTimer;

namespace {

// The timer's readings are bracketed by the steady clock's: what the timer says passed lies between
// what surely passed and what at most passed, however long the sleep really took.
TEST(TimerTest, MillisecondsAndSecondsFollowTheClockAcrossASleep) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point outerStart = Clock::now();
  const ULong startMs = CTimer::GetNativeTime();
  const float startSeconds = CTimer::GetTime();
  const Clock::time_point innerStart = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Clock::time_point innerEnd = Clock::now();
  const ULong elapsedMs = CTimer::GetNativeTime() - startMs;
  const float elapsedSeconds = CTimer::GetTime() - startSeconds;
  const Clock::time_point outerEnd = Clock::now();
  const double atLeastMs = std::chrono::duration<double, std::milli>(innerEnd - innerStart).count();
  const double atMostMs = std::chrono::duration<double, std::milli>(outerEnd - outerStart).count();
  EXPECT_GE(atLeastMs, 300.0);
  // The timer counts whole milliseconds: one either way.
  EXPECT_GE(elapsedMs + 1.0, atLeastMs);
  EXPECT_LE(elapsedMs, atMostMs + 1.0);
  EXPECT_GE(elapsedSeconds * 1000.0 + 1.0, atLeastMs);
  EXPECT_LE(elapsedSeconds * 1000.0, atMostMs + 1.0);
}

// Counting from the library's load keeps a float of seconds exact to the millisecond, however
// long the machine has been up.
TEST(TimerTest, TimeCountsFromTheLibrarysLoad) {
  float seconds = CTimer::GetTime();
  EXPECT_GE(seconds, 0.0f);
  EXPECT_LT(seconds, 60.0f);
}

TEST(TimerTest, TheTimeStampCounterAdvances) {
  UInt64 before = CHighPrecisionTimer::GetTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(CHighPrecisionTimer::GetTime(), before);
}

// Keeps the thread's control word as the test found it.
class FPUControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_precision = m_fpu.GetFpuPrecision();
    m_round = m_fpu.GetRoundMode();
  }
  void TearDown() override {
    m_fpu.SetFpuPrecision(m_precision);
    m_fpu.SetRoundMode(m_round);
  }

  // Computed at run time by the x87 unit, under the current control word.
  static long double Third() {
    volatile long double one = 1.0L;
    volatile long double three = 3.0L;
    return one / three;
  }

  CFPUControl m_fpu;

private:
  CFPUControl::Precision m_precision = CFPUControl::ePrecision64;
  CFPUControl::RoundMode m_round = CFPUControl::eRoundNearest;
};

TEST_F(FPUControlTest, EachFieldKeepsItsValueWhileTheOtherChanges) {
  for (auto precision : {CFPUControl::ePrecision24, CFPUControl::ePrecision53, CFPUControl::ePrecision64}) {
    for (auto round : {CFPUControl::eRoundNearest, CFPUControl::eRoundDown, CFPUControl::eRoundUp,
                       CFPUControl::eRoundTruncate}) {
      SCOPED_TRACE(testing::Message() << "precision " << precision << ", rounding " << round);
      m_fpu.SetFpuPrecision(precision);
      m_fpu.SetRoundMode(round);
      EXPECT_EQ(m_fpu.GetFpuPrecision(), precision);
      EXPECT_EQ(m_fpu.GetRoundMode(), round);
    }
  }
}

TEST_F(FPUControlTest, ThePrecisionChangesAnExtendedComputation) {
  m_fpu.SetRoundMode(CFPUControl::eRoundNearest);
  m_fpu.SetFpuPrecision(CFPUControl::ePrecision24);
  long double single = Third();
  m_fpu.SetFpuPrecision(CFPUControl::ePrecision53);
  long double dbl = Third();
  m_fpu.SetFpuPrecision(CFPUControl::ePrecision64);
  long double extended = Third();

  EXPECT_EQ(single, static_cast<long double>(1.0f / 3.0f));
  EXPECT_EQ(dbl, static_cast<long double>(1.0 / 3.0));
  EXPECT_NE(extended, dbl);
}

TEST_F(FPUControlTest, TheRoundingChangesAnExtendedComputation) {
  m_fpu.SetFpuPrecision(CFPUControl::ePrecision64);
  m_fpu.SetRoundMode(CFPUControl::eRoundUp);
  long double up = Third();
  m_fpu.SetRoundMode(CFPUControl::eRoundDown);
  long double down = Third();
  m_fpu.SetRoundMode(CFPUControl::eRoundTruncate);
  long double truncated = Third();

  EXPECT_GT(up, down);
  EXPECT_EQ(truncated, down);
}

}  // namespace
