// The real launcher started from a run tree of the test's own, with stand-ins for the libraries
// that do not exist yet: its messages, exit codes, and whether the kernel was shut down (the
// kernel unloads every plug-in when it shuts down, and the stand-ins report that).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::vector<std::string> kAllStandIns = {"StandInRenderSystem", "StandInInput", "StandInGrobManager",
                                               "StandInRoot"};
const char kUnexpectedBox[] = "Unexpected Error\nAn unexpected error was found. Please, reinstall the program\n";

TEST(LauncherRunTree, UnusableGraphicsShowTheirTextAndExitWithOneWithoutShuttingTheKernelDown) {
  struct Case {
    const char* status;
    const char* reason;
  };
  const Case cases[] = {
      {"1", "Reason: The latest version of DirectX is not installed. Please visit "},
      {"2", "Reason: Your graphics card drivers are not up to date. Please visit the web site of your graphics card "
            "manufacturer to download the latest version.\n"},
  };
  for (const Case& c : cases) {
    CRunTree tree(kAllStandIns);
    LauncherRun run = tree.Start({{"STANDIN_RENDER_STATUS", c.status}, {"VARNOTH_VIDEO", "null"}});
    EXPECT_EQ(run.exitCode, 1) << c.status;
    EXPECT_THAT(run.errorOutput, HasSubstr(std::string("Error\nError: Lumena Vaviza can not launch.\n\n") + c.reason));
    EXPECT_THAT(run.errorOutput, ::testing::Not(HasSubstr("Unexpected Error")));
    EXPECT_THAT(run.log, IsEmpty()) << c.status;  // nothing started, nothing unloaded
  }
}

TEST(LauncherRunTree, WithoutARenderSystemTheKernelIsShutDownAndTheExitCodeIsOne) {
  CRunTree tree({"StandInInput", "StandInRoot"});
  LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errorOutput, kUnexpectedBox);
  EXPECT_THAT(LinesStartingWith(run.log, "unloaded"), ::testing::UnorderedElementsAre("unloaded StandInRoot", "unloaded StandInInput"));
}

TEST(LauncherRunTree, ALoaderWithoutAKernelIsUnloadedOnceAndTheExitCodeIsOne) {
  CRunTree tree(kAllStandIns);
  tree.UseLoader(NULL_LOADER);
  LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errorOutput, kUnexpectedBox);
  EXPECT_THAT(run.log, ElementsAre("load", "unload"));
}

}  // namespace
