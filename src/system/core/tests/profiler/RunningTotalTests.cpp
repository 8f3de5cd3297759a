/*
 * Checks the profiler's running totals: plain sums up to N valuable frames, and beyond N an
 * average per frame, in which the newest frame weighs 1/N, multiplied by the frame count. Frames
 * are played through the profiler and its totals compared with sums or averages worked out here;
 * the arithmetic is then checked alone on a table. A reset has to start the series over with the
 * next frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "profiler/ProfilerFixture.h"
#include "profiler/RunningTotal.h"

using namespace Varnoth;

namespace {

constexpr const char kWork[] = "Work";

// One frame of `frameTicks` cycles and `frameMs` milliseconds, all of it in the section "Work".
void PlayFrame(Core::CProfileManager& profiler, UInt64 frameTicks, ULong frameMs) {
  profiler.StartFrame();
  profiler.StartProfile(kWork);
  // Time passes only while Work is open, so the root and Work take the same ticks.
  TestClock::Advance(frameTicks);
  TestClock::milliseconds += frameMs;
  profiler.StopProfile();
  profiler.EndFrame();
}

// A new iterator has the root as parent and its first child as current. Work is the one section
// these frames contain, so the current total is Work's.
UInt64 WorkTotal(Core::CProfileManager& profiler) {
  Core::CProfileIterator* iterator = profiler.GetIterator();
  UInt64 total = iterator->GetCurrentTotalTicks();
  profiler.ReleaseIterator(iterator);
  return total;
}

}  // namespace

TEST_F(ProfilerTest, UpToTheValuableFramesTheRunningTotalsAreThePlainSums) {
  ASSERT_EQ(profiler->GetValuableFrames(), 50u);
  UInt64 ticksSum = 0;
  ULong millisecondsSum = 0;
  for (ULong frame = 1; frame <= 50; ++frame) {
    // The frames vary from 1000 to 1222 ticks and from 10 to 14 ms. With equal frames a weighted
    // average times the count would give the sum too, and the test could not tell them apart.
    const UInt64 frameTicks = 1000 + 37 * (frame % 7);
    const ULong frameMs = 10 + frame % 5;
    PlayFrame(*profiler, frameTicks, frameMs);
    ticksSum += frameTicks;
    millisecondsSum += frameMs;
  }
  // The first frame of a series counts as 0, so 50 frames give 49.
  EXPECT_EQ(profiler->GetFrameCountSinceReset(), 49u);
  EXPECT_EQ(profiler->GetTotalTicks(), ticksSum);
  EXPECT_EQ(profiler->GetTotalTime(), millisecondsSum);
  EXPECT_EQ(WorkTotal(*profiler), ticksSum);
}

TEST_F(ProfilerTest, BeyondTheValuableFramesTotalsPerFrameFollowAnExponentialAverage) {
  config->SetPropertyInt32("Kelm.Profiler.iValuableFrames", 4);
  double average = 0.0;
  for (ULong frame = 1; frame <= 40; ++frame) {
    const UInt64 frameTicks = frame <= 10 ? 1000 : 3000;  // a step after ten frames
    PlayFrame(*profiler, frameTicks, 0);
    // With N = 4 the average is plain up to frame 4 and then keeps three quarters of its old
    // value: frame 11 gives 1000 * 0.75 + 3000 / 4 = 1500.
    average = frame <= 4 ? (average * (frame - 1) + frameTicks) / frame : average * 0.75 + frameTicks / 4.0;
    ASSERT_NEAR(static_cast<double>(profiler->GetTotalTicks()) / frame, average, 1.0) << "frame " << frame;
    ASSERT_NEAR(static_cast<double>(WorkTotal(*profiler)) / frame, average, 1.0) << "frame " << frame;
  }
  // The gap of 2000 shrinks by a quarter with each long frame, and after 30 of them about 0.4 is
  // left.
  EXPECT_NEAR(static_cast<double>(profiler->GetTotalTicks()) / 40, 3000.0, 1.0);
}

TEST_F(ProfilerTest, AResetStartsANewSeriesWithTheNextFrame) {
  for (int frame = 0; frame < 60; ++frame) PlayFrame(*profiler, 1000, 10);  // beyond N = 50
  profiler->Reset();
  PlayFrame(*profiler, 300, 4);

  EXPECT_EQ(profiler->GetFrameCountSinceReset(), 0u);
  EXPECT_EQ(profiler->GetTotalTicks(), 300u);
  EXPECT_EQ(profiler->GetTotalTime(), 4u);
  EXPECT_EQ(WorkTotal(*profiler), 300u);
  TestClock::milliseconds += 250;
  // 250 and not 254: the 4 ms of the first frame after the reset are not included.
  EXPECT_EQ(profiler->GetTimeSinceReset(), 250u);

  PlayFrame(*profiler, 500, 6);
  EXPECT_EQ(profiler->GetFrameCountSinceReset(), 1u);
  EXPECT_EQ(profiler->GetTotalTicks(), 800u);
}

TEST_F(ProfilerTest, FewerThanOneValuableFrameCountsAsOne) {
  for (Long setting : {0, -3}) {
    config->SetPropertyInt32("Kelm.Profiler.iValuableFrames", setting);
    EXPECT_EQ(profiler->GetValuableFrames(), 1u);
    profiler->Reset();
    for (int frame = 0; frame < 3; ++frame) PlayFrame(*profiler, 200, 0);
    // With one frame weighed, the total per frame is the last frame's value.
    EXPECT_EQ(profiler->GetTotalTicks(), 600u) << setting;
  }
}

TEST(RunningTotal, IsTheSumUpToNThenScalesAnAverageByTheFrameCount) {
  // `total` is the value before this frame and so covers frame - 1 frames. In the last case 1000 /
  // 4 = 250, the new average is 125 + 150 = 275, and 275 * 5 = 1375.
  struct Case {
    ULong frame;
    Long valuableFrames;
    UInt64 total;
    UInt64 value;
    UInt64 expected;
  };
  const std::vector<Case> cases = {
      {1, 50, 123456, 77, 77},             // the first frame of a series is its own total
      {9, 50, 8000, 5, 8005},              // the formula in doubles would give 8004
      {50, 50, 49000, 1000, 50000},        // the last plain sum
      {51, 50, 50000, 1000, 51000},        // a steady value keeps the average
      {3, 2, 200, 300, 600},               // average 100 -> 100/2 + 300/2
      {5, 2, 1000, 300, 1375},             // average 250 -> 250/2 + 300/2
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Core::RunningTotal(c.frame, c.valuableFrames).Update(c.total, c.value), c.expected)
        << "frame " << c.frame << " of " << c.valuableFrames;
  }
}
