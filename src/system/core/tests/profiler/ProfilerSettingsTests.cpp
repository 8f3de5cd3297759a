/*
 * Checks the life of the profiler's settings under Kelm.Profiler: present with their starting
 * values once the kernel runs, tied to the manager's getters, and gone after a shutdown. Init is
 * also called on a running profiler and after a Shutdown, to pin down that setting values survive
 * the first and linear records the second.
 */
#include <gtest/gtest.h>

#include "profiler/ProfilerFixture.h"

using namespace Varnoth;

TEST_F(ProfilerTest, TheKernelStartsTheProfilerWithItsSettingsAndStopsIt) {
  EXPECT_STREQ(profiler->GetName(), "ProfileManager");
  EXPECT_EQ(profiler->GetImplID(), 3u);
  EXPECT_EQ(config->GetPropertyInt32("Kelm.Profiler.iLinearNodes"), 10);
  EXPECT_FALSE(config->GetPropertyBool("Kelm.Profiler.bShowProfilerStats"));
  EXPECT_EQ(config->GetPropertyInt32("Kelm.Profiler.iValuableFrames"), 50);

  // The extra reference keeps the configuration alive past the kernel's shutdown, so it can still
  // be asked whether the settings are gone.
  config->AddReference();
  kernel.Shutdown();
  EXPECT_EQ(kernel.GetProfileManager(), nullptr);
  EXPECT_EQ(config->FindSubDomain("Kelm.Profiler"), nullptr);
  config->Release();
}

TEST_F(ProfilerTest, TheSettingsAreTheManagersOwnFields) {
  config->SetPropertyInt32("Kelm.Profiler.iValuableFrames", 7);
  EXPECT_EQ(profiler->GetValuableFrames(), 7u);

  // Init again, as the statistics overlay does: the settings keep their values.
  config->SetPropertyInt32("Kelm.Profiler.iLinearNodes", 3);
  config->SetPropertyBool("Kelm.Profiler.bShowProfilerStats", true);
  profiler->Init();
  EXPECT_EQ(config->GetPropertyInt32("Kelm.Profiler.iLinearNodes"), 3);
  EXPECT_TRUE(config->GetPropertyBool("Kelm.Profiler.bShowProfilerStats"));
  EXPECT_EQ(profiler->GetValuableFrames(), 7u);
}

TEST_F(ProfilerTest, ShutdownWithdrawsTheSettingsAndTheTreeButKeepsTheRecords) {
  // One array serves both frames: sections are told apart by the address of their name, so the
  // frame after the second Init finds the old record again.
  static const char kWork[] = "Work";
  profiler->StartFrame();
  profiler->StartProfile(kWork);
  profiler->StopProfile();
  profiler->EndFrame();

  profiler->Shutdown();
  EXPECT_FALSE(config->ExistProperty("Kelm.Profiler.iLinearNodes"));
  EXPECT_EQ(config->FindSubDomain("Kelm.Profiler"), nullptr);
  profiler->StartFrame();  // without a tree there are no frames
  profiler->StartProfile(kWork);
  // The start above has no stop, but without a tree it is ignored, so Work keeps its single call.
  profiler->EndFrame();
  EXPECT_EQ(Records(), "Root 1/0, Work 1/0");

  profiler->Init();
  profiler->StartFrame();
  profiler->StartProfile(kWork);
  TestClock::Advance(8);
  profiler->StopProfile();
  profiler->EndFrame();
  EXPECT_EQ(Records(), "Root 1/8, Work 1/8");  // the same two records, started afresh
  EXPECT_TRUE(config->ExistProperty("Kelm.Profiler.iLinearNodes"));
}
