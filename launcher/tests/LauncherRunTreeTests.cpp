// The real launcher started from a run tree of the test's own, with stand-ins for the libraries
// that do not exist yet: its messages, exit codes, and whether the kernel was shut down (the
// kernel unloads every plug-in when it shuts down, and the stand-ins report that).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const std::vector<std::string> kAllStandIns = {"StandInRenderSystem", "StandInInput", "StandInRoot"};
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

namespace {

// Without a display: in-memory windows, input from the input script.
TEST(LauncherRunTree, ARunEndsWithExitCodeZeroWhenTheWindowClosesTheRootQuitsOrEnds) {
  struct Case {
    std::map<std::string, std::string> environment;
  };
  const Case cases[] = {
      {{{"VARNOTH_EXIT_AFTER_FRAMES", "5"}}},
      {{{"STANDIN_ROOT_QUIT_AT", "3"}}},
      {{{"STANDIN_ROOT_END_AT", "3"}}},
  };
  for (const Case& c : cases) {
    CRunTree tree(kAllStandIns);
    std::map<std::string, std::string> environment = c.environment;
    environment["VARNOTH_VIDEO"] = "null";
    LauncherRun run = tree.Start(environment);
    const std::string which = ::testing::PrintToString(c.environment);
    EXPECT_EQ(run.exitCode, 0) << which << run.errorOutput;
    EXPECT_THAT(LinesStartingWith(run.log, "Init"), ElementsAre("Init RenderSystem", "Init Tactor")) << which;
    EXPECT_THAT(run.log, ::testing::Contains("grob manager published")) << which;  // the real one, from Voxadel.so
    EXPECT_THAT(LinesStartingWith(run.log, "frames run"), ElementsAre("frames run; title Demo")) << which;
    EXPECT_THAT(LinesStartingWith(run.log, "Shutdown"),
                ElementsAre("Shutdown Tactor", StartsWith("Shutdown RenderSystem after")))
        << which;
    EXPECT_THAT(LinesStartingWith(run.log, "unloaded"), ::testing::SizeIs(3)) << which;  // the kernel shut down
  }
}

TEST(LauncherRunTree, AFailureTheRunHandledItselfStillEndsTheProgramWithOne) {
  CRunTree tree(kAllStandIns);
  // The grob manager refuses to start when its key is taken already.
  tree.WriteFile("Dat/Scripts/StartUp.qxs", "CreateProperty(string, Kelm.grobManager, taken)\n");
  LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.errorOutput, HasSubstr("\"Kelm.grobManager\" is published already"));  // the exception notice
  EXPECT_THAT(run.errorOutput, ::testing::Not(HasSubstr("Unexpected Error")));
  EXPECT_THAT(LinesStartingWith(run.log, "Init"), ElementsAre("Init RenderSystem", "Init Tactor"));
  EXPECT_THAT(LinesStartingWith(run.log, "Shutdown"), IsEmpty());  // started subsystems are left as they are
  EXPECT_THAT(LinesStartingWith(run.log, "unloaded"), ::testing::SizeIs(3));  // the kernel shut down
}

TEST(LauncherRunTree, ScriptedInputReachesTheListenersDecoded) {
  CRunTree tree(kAllStandIns);
  tree.WriteFile("input.txt",
                 "3 move 10 20\n"
                 "3 button down left\n"
                 "3 button up left\n"
                 "3 wheel -1\n"
                 "3 key down Return\n"
                 "3 key up Return\n"
                 "3 focus in\n"
                 "4 close\n");
  LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"}, {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()}});
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(LinesStartingWith(run.log, "MouseMsg"),
              ::testing::IsSupersetOf({"MouseMsg 10 10 20 0 0", "MouseMsg 0 10 20 0 1", "MouseMsg 1 10 20 0 0"}));
  EXPECT_THAT(LinesStartingWith(run.log, "MouseMsg 9"), ElementsAre(StartsWith("MouseMsg 9 ")));
  EXPECT_THAT(LinesStartingWith(run.log, "MouseMsg 9")[0], ::testing::EndsWith(" -1 0"));
  EXPECT_THAT(LinesStartingWith(run.log, "KeybdMsg"), ElementsAre("KeybdMsg 1 13 1", "KeybdMsg 0 13 1", "KeybdMsg 2 13 1"));
  EXPECT_THAT(LinesStartingWith(run.log, "OnFocus"), ElementsAre("OnFocus true (Kelm.bWndActive 1)"));
}

}  // namespace
