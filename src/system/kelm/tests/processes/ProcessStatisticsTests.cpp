// The processor usage that the process manager publishes under "Kelm.ProcCPUUsage".
#include <gtest/gtest.h>

#include "processes/ProcessFixture.h"

using namespace KelmTesting;

namespace {

class StatisticsTest : public ProcessTest {
protected:
  // A per-frame process whose every run spends `cycles` processor cycles.
  Long AddBusy(const char* name, UInt64 cycles, ULong parent = 0) {
    auto process = Process(name);
    process->onExec = [this, cycles](const CKelmExecutionContext&) {
      clock.cycles += cycles;
      return IKelmProcess::eKeepRunning;
    };
    return parent != 0 ? manager->AddSubProcess(process, parent, CPMExecEnv()) : AddEveryFrame(process);
  }
};

}  // namespace

TEST_F(StatisticsTest, TheUsagePropertyLivesAsLongAsItsProcess) {
  Long id = AddBusy("busy", 10);
  ASSERT_TRUE(HasUsage(id));
  EXPECT_EQ(Usage(id), 0.0f);
  EXPECT_TRUE(manager->KillProcess(id));
  EXPECT_FALSE(HasUsage(id));
}

TEST_F(StatisticsTest, UsageIsTheShareOfCyclesRefreshedOncePerFiveSecondStep) {
  Long heavy = AddBusy("heavy", 300);
  Long light = AddBusy("light", 60);
  Long sub = AddBusy("sub", 40, light);

  // The first round is made in the first frame (steps count from 1).
  FrameAt(10);
  EXPECT_FLOAT_EQ(Usage(heavy), 75.0f);
  EXPECT_FLOAT_EQ(Usage(light), 15.0f);
  EXPECT_FLOAT_EQ(Usage(sub), 10.0f);

  // Within the same step nothing is published; the cycles add up until the next one.
  Long late = AddBusy("late", 400);
  FrameAt(5000);
  FrameAt(9999);
  EXPECT_FLOAT_EQ(Usage(heavy), 75.0f);
  EXPECT_EQ(Usage(late), 0.0f);
  FrameAt(10000);
  // Three frames each: heavy 900, light 180, sub 120, late 1200 of 2400.
  EXPECT_FLOAT_EQ(Usage(heavy), 37.5f);
  EXPECT_FLOAT_EQ(Usage(light), 7.5f);
  EXPECT_FLOAT_EQ(Usage(sub), 5.0f);
  EXPECT_FLOAT_EQ(Usage(late), 50.0f);
}

TEST_F(StatisticsTest, CyclesBeyondThirtyTwoBitsKeepTheSharesRight) {
  Long heavy = AddBusy("heavy", 3'000'000'000u);
  Long light = AddBusy("light", 1'000'000'000u);
  FrameAt(10);
  for (ULong ms : {5000u, 6000u, 7000u, 10000u}) FrameAt(ms);
  EXPECT_FLOAT_EQ(Usage(heavy), 75.0f);
  EXPECT_FLOAT_EQ(Usage(light), 25.0f);
}

TEST_F(StatisticsTest, WithNoCyclesSpentTheUsageIsMinusOne) {
  Long idle = AddBusy("idle", 0);
  FrameAt(10);
  EXPECT_EQ(Usage(idle), -1.0f);
}
