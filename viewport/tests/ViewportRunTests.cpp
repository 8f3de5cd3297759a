// The viewport library in the real program: the launcher started from a run tree of the test's own
// whose product folder holds the built library, with a probe as the root process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using ::testing::Contains;
using ::testing::IsSupersetOf;

const std::map<std::string, std::string> kHeadless = {{"VARNOTH_VIDEO", "null"}, {"VARNOTH_RENDER", "egl"}};

// A tree with the probe root and, when asked, the built library in its Mirevo++/.
LauncherRun RunProbe(bool withViewport) {
  CRunTree tree({});
  tree.AddStandIns(VIEWPORT_STANDIN_DIR, {"ViewportProbeRoot"});
  if (withViewport) tree.AddProductPlugins({"Viewport"});
  return tree.Start(kHeadless);
}

TEST(ViewportRun, TheKernelLoadsTheLibraryFromTheProductFolderAndItReportsItsBuild) {
  LauncherRun run = RunProbe(true);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(run.log, IsSupersetOf({"kernel module Viewport.so registered", "Viewport.so build 307 configuration 5"}));
}

// Memory crosses the library's border both ways: the library allocates from Core's heap, so that
// Core may free what the library allocated, and the library frees what Core allocated.
TEST(ViewportRun, ABlockAllocatedInTheLibraryIsFreedByCoreAndTheReverse) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's operator new replaces the engine heap's in this build";
#endif
  LauncherRun run = RunProbe(true);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(run.log, IsSupersetOf({"Viewport.so allocates in Core's heap: yes", "Core frees Viewport.so's block: yes",
                                     "Viewport.so frees Core's block: yes"}));
}

// The other half of the proof: the probe sees no library that the product folder does not hold.
TEST(ViewportRun, WithoutTheLibraryInTheProductFolderNothingIsLoaded) {
  LauncherRun run = RunProbe(false);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(run.log, IsSupersetOf({"kernel module Viewport.so missing", "Viewport.so not loaded from Mirevo++"}));
}

}  // namespace
