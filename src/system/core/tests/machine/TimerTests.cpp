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

TEST(TimerTest, MillisecondsAndSecondsFollowTheClockAcrossASleep) {
  ULong startMs = CTimer::GetNativeTime();
  float startSeconds = CTimer::GetTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  ULong elapsedMs = CTimer::GetNativeTime() - startMs;
  float elapsedSeconds = CTimer::GetTime() - startSeconds;
  EXPECT_GE(elapsedMs, 2000u);
  EXPECT_LE(elapsedMs, 2100u);
  EXPECT_NEAR(elapsedSeconds, 2.0f, 0.1f);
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
