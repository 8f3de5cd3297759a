#include <gtest/gtest.h>

#include <string>

#include "ProfileSample.h"
#include "profiler/ProfilerFixture.h"

using namespace Varnoth;

namespace {

constexpr const char kUpdate[] = "Update";
constexpr const char kPhysics[] = "Physics";
constexpr const char kRender[] = "Render";

// One frame of 100 cycles: a section run twice inside another, and a section that recurses into
// itself. Self times: Root 18, Update 12, Physics 50, Render 20.
void PlayFrame(Core::CProfileManager& profiler) {
  profiler.StartFrame();
  profiler.StartProfile(kUpdate);
  TestClock::Advance(10);
  profiler.StartProfile(kPhysics);
  TestClock::Advance(20);
  profiler.StopProfile();
  profiler.StartProfile(kPhysics);
  TestClock::Advance(30);
  profiler.StopProfile();
  TestClock::Advance(2);
  profiler.StopProfile();
  profiler.StartProfile(kRender);
  TestClock::Advance(4);
  profiler.StartProfile(kRender);
  TestClock::Advance(6);
  profiler.StopProfile();
  TestClock::Advance(10);
  profiler.StopProfile();
  TestClock::Advance(18);
  profiler.EndFrame();
}

}  // namespace

TEST_F(ProfilerTest, AFrameOfNestedRepeatedAndRecursiveSectionsBuildsTheTreeByCallPath) {
  PlayFrame(*profiler);

  // A repeated section is one node with two calls; a recursion is timed once, from its outer start.
  EXPECT_EQ(Tree(), "Root 1/100 {Render 2/20 Update 1/62 {Physics 2/50}}");
  EXPECT_EQ(profiler->GetFrameTicks(), 100u);
  EXPECT_EQ(profiler->GetProfileSections(), 5u);
  // The first frame after Init starts the series: totals are the frame's own values.
  EXPECT_EQ(profiler->GetFrameCountSinceReset(), 0u);
  EXPECT_EQ(profiler->GetTotalTicks(), 100u);
  Core::CProfileIterator* iterator = profiler->GetIterator();
  EXPECT_EQ(iterator->GetCurrentParentTotalTicks(), 100u);
  EXPECT_EQ(iterator->GetCurrentParentTotalCalls(), 1u);
  profiler->ReleaseIterator(iterator);
}

TEST_F(ProfilerTest, LinearRecordsAddUpEveryCallPathOfAName) {
  static const char kDraw[] = "Draw";
  profiler->StartFrame();
  for (const char* parent : {kUpdate, kRender}) {
    profiler->StartProfile(parent);
    profiler->StartProfile(kDraw);
    TestClock::Advance(7);
    profiler->StopProfile();
    profiler->StopProfile();
  }
  profiler->EndFrame();

  EXPECT_EQ(Tree(), "Root 1/14 {Render 1/7 {Draw 1/7} Update 1/7 {Draw 1/7}}");
  // In order of creation, with the time of every call path of the name.
  EXPECT_EQ(Records(), "Root 1/14, Update 1/7, Draw 2/14, Render 1/7");
}

TEST_F(ProfilerTest, EqualTextsAtDifferentAddressesAreDifferentSections) {
  static const char kFirst[] = "Draw";
  static const char kSecond[] = "Draw";
  ASSERT_NE(static_cast<const void*>(kFirst), static_cast<const void*>(kSecond));
  profiler->StartFrame();
  for (const char* name : {kFirst, kSecond}) {
    profiler->StartProfile(name);
    TestClock::Advance(5);
    profiler->StopProfile();
  }
  profiler->EndFrame();

  EXPECT_EQ(Tree(), "Root 1/10 {Draw 1/5 Draw 1/5}");
  EXPECT_EQ(Records(), "Root 1/10, Draw 1/5, Draw 1/5");
}

TEST_F(ProfilerTest, ShownStatisticsRankTheRecordsBySelfTime) {
  PlayFrame(*profiler);
  EXPECT_EQ(Records(), "Root 1/100, Update 1/62, Physics 2/50, Render 2/20");  // hidden: as created, inclusive

  config->SetPropertyBool("Kelm.Profiler.bShowProfilerStats", true);
  PlayFrame(*profiler);
  // Two frames' sums, less what the children took.
  EXPECT_EQ(Records(), "Physics 2/100, Render 2/40, Root 1/36, Update 1/24");

  // Only the leading places are ranked; the rest follow in no particular order.
  config->SetPropertyInt32("Kelm.Profiler.iLinearNodes", 1);
  static const char kAudio[] = "Audio";
  profiler->StartFrame();
  profiler->StartProfile(kAudio);
  TestClock::Advance(500);
  profiler->StopProfile();
  profiler->EndFrame();
  Core::CLinearIterator* records = profiler->GetLinearIterator();
  EXPECT_STREQ(records->GetNodeName(), "Audio");
  profiler->ReleaseLinearIterator(records);
}

TEST_F(ProfilerTest, SelfTimeNeverWrapsBelowZero) {
  // The open section of the first frame has no calls in the second and so no time, while its
  // child has 40 cycles; the name's record holds only the 3 cycles of its other call path.
  static const char kOuter[] = "Outer";
  static const char kInner[] = "Inner";
  static const char kOther[] = "Other";
  config->SetPropertyBool("Kelm.Profiler.bShowProfilerStats", true);
  profiler->StartFrame();
  profiler->StartProfile(kOuter);
  TestClock::Advance(5);
  profiler->EndFrame();
  profiler->StartFrame();
  profiler->StartProfile(kInner);
  TestClock::Advance(40);
  profiler->StopProfile();
  profiler->StopProfile();
  profiler->StartProfile(kOther);
  profiler->StartProfile(kOuter);
  TestClock::Advance(3);
  profiler->StopProfile();
  profiler->StopProfile();
  profiler->EndFrame();

  EXPECT_EQ(Tree(), "Root 1/43 {Other 1/3 {Outer 1/3} Outer 0/0 {Inner 1/40}}");
  Core::CLinearIterator* records = profiler->GetLinearIterator();
  for (records->Begin(); !records->End(); records->Advance()) {
    EXPECT_LE(records->GetFrameTicks(), 43u) << records->GetNodeName();
    EXPECT_LE(records->GetTotalTicks(), 48u) << records->GetNodeName();
  }
  profiler->ReleaseLinearIterator(records);
}

TEST_F(ProfilerTest, ASectionStartedInOneFrameAndStoppedInTheNextAddsNoTicks) {
  static const char kLoad[] = "Load";
  static const char kAfter[] = "After";
  profiler->StartFrame();
  profiler->StartProfile(kLoad);
  TestClock::Advance(10);
  profiler->EndFrame();
  EXPECT_EQ(Tree(), "Root 1/10 {Load 1/0}");

  profiler->StartFrame();
  TestClock::Advance(7);
  profiler->StopProfile();
  profiler->StartProfile(kAfter);  // back at the root once the late stop closed the section
  TestClock::Advance(3);
  profiler->StopProfile();
  profiler->EndFrame();
  EXPECT_EQ(Tree(), "Root 1/10 {After 1/3 Load 0/0}");
}

TEST_F(ProfilerTest, ASectionOpenAcrossAResetIsClosedByItsStop) {
  static const char kLoad[] = "Load";
  static const char kAfter[] = "After";
  profiler->StartFrame();
  profiler->StartProfile(kLoad);
  profiler->EndFrame();
  profiler->Reset();  // the reset frame forgets that Load was open

  profiler->StartFrame();
  profiler->StopProfile();
  profiler->StartProfile(kAfter);
  TestClock::Advance(3);
  profiler->StopProfile();
  profiler->EndFrame();
  EXPECT_EQ(Tree(), "Root 1/3 {After 1/3 Load 0/0}");
}

TEST_F(ProfilerTest, AStopWithoutItsStartLeavesTheRootOpen) {
  static const char kLate[] = "Late";
  profiler->StartFrame();
  profiler->StopProfile();
  TestClock::Advance(4);
  profiler->StartProfile(kLate);
  TestClock::Advance(6);
  profiler->StopProfile();
  profiler->EndFrame();

  EXPECT_EQ(Tree(), "Root 1/10 {Late 1/6}");
  EXPECT_EQ(profiler->GetProfileSections(), 1u);
}

TEST_F(ProfilerTest, SectionsOutsideAFrameAreNotCounted) {
  profiler->StartProfile(kUpdate);
  profiler->StopProfile();
  profiler->EndFrame();
  profiler->StartFrame();
  profiler->EndFrame();
  EXPECT_EQ(Tree(), "Root 1/0");
}

// The overlay shows the root's share of the frame: it is the whole frame, never more.
TEST_F(ProfilerTest, TheRootTakesItsWholeFrameAndNoMore) {
  // A long frame, as the first ones after start-up are, then short ones.
  for (UInt64 length : {1000u, 40u, 40u}) {
    profiler->StartFrame();
    TestClock::Advance(length);
    profiler->EndFrame();
    EXPECT_EQ(profiler->GetFrameTicks(), length);
    EXPECT_EQ(Tree(), "Root 1/" + std::to_string(length));
  }
  Core::CProfileIterator* iterator = profiler->GetIterator();
  EXPECT_EQ(iterator->GetCurrentParentTotalTicks(), profiler->GetTotalTicks());
  profiler->ReleaseIterator(iterator);
}

TEST_F(ProfilerTest, ARootWhoseFrameWasStartedTwiceStillCoversItsFrame) {
  profiler->StartFrame();  // the first frame resets, which would close everything
  profiler->EndFrame();
  profiler->StartFrame();
  TestClock::Advance(100);
  profiler->StartFrame();  // the root is still open from the first start and does not close
  TestClock::Advance(40);
  profiler->EndFrame();

  EXPECT_EQ(profiler->GetFrameTicks(), 40u);
  EXPECT_EQ(Tree(), "Root 1/40");
}

TEST_F(ProfilerTest, TheProfilersOwnCostIsMeasuredPerFrame) {
  TestClock::tickStep = 1;  // every reading of the counter takes one cycle
  profiler->StartFrame();
  profiler->StartProfile(kUpdate);
  profiler->StartProfile(kPhysics);
  profiler->StopProfile();
  profiler->StopProfile();
  profiler->EndFrame();

  EXPECT_EQ(profiler->GetProfileSections(), 2u);
  EXPECT_EQ(profiler->GetProfileSectionsFrameTicks(), 4u);  // one cycle in each of the four calls
  EXPECT_EQ(profiler->GetProfileSectionsTotalTicks(), 4u);
}

TEST_F(ProfilerTest, AScopedSampleTimesItsScopeOnTheKernelsProfiler) {
  profiler->StartFrame();
  {
    Core::CProfileSample sample(kUpdate);
    TestClock::Advance(9);
  }
  profiler->EndFrame();
  EXPECT_EQ(Tree(), "Root 1/9 {Update 1/9}");

  kernel.Shutdown();
  Core::CProfileSample withoutProfiler(kUpdate);  // no profiler: nothing happens
}
