// The real launcher started from a run tree of the test's own, with the real engine libraries and a
// stand-in root process: its messages, exit codes, and whether the
// kernel was shut down (the kernel unloads every plug-in when it shuts down, and the stand-ins
// report that).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <map>

#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The render system, the input system and the grob manager are the real ones of the engine folder.
const std::vector<std::string> kAllStandIns = {"StandInRoot"};
const char kUnexpectedBox[] = "Unexpected Error\nAn unexpected error was found. Please, reinstall the program\n";

TEST(LauncherRunTree, UnusableGraphicsShowTheirTextAndExitWithOneWithoutShuttingTheKernelDown) {
  // The render system's own probe: a driver held to OpenGL 3.1 cannot make the context (1); a
  // context lacking an extension the test setting asks for is a driver too old (2).
  struct Case {
    const char* status;
    const char* variable;
    const char* value;
    const char* reason;
  };
  const Case cases[] = {
      {"1", "MESA_GL_VERSION_OVERRIDE", "3.1", "Reason: The latest version of DirectX is not installed. Please visit "},
      {"2", "VARNOTH_RENDER_REQUIRE", "GL_VARNOTH_never_offered",
       "Reason: Your graphics card drivers are not up to date. Please visit the web site of your graphics card "
       "manufacturer to download the latest version.\n"},
  };
  for (const Case& c : cases) {
    CRunTree tree(kAllStandIns);
    LauncherRun run = tree.Start({{c.variable, c.value}, {"VARNOTH_VIDEO", "null"}, {"VARNOTH_RENDER", "egl"}});
    EXPECT_EQ(run.exitCode, 1) << c.status;
    EXPECT_THAT(run.errorOutput, HasSubstr(std::string("Error\nError: Lumena Vaviza can not launch.\n\n") + c.reason));
    EXPECT_THAT(run.errorOutput, ::testing::Not(HasSubstr("Unexpected Error")));
    EXPECT_THAT(run.log, IsEmpty()) << c.status;  // nothing started, nothing unloaded
  }
}

TEST(LauncherRunTree, WithoutARenderSystemTheKernelIsShutDownAndTheExitCodeIsOne) {
  CRunTree tree({"StandInRoot"}, {"RenderSystem.so"});
  LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"}, {"VARNOTH_RENDER", "egl"}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errorOutput, kUnexpectedBox);
  EXPECT_THAT(LinesStartingWith(run.log, "unloaded"), ElementsAre("unloaded StandInRoot"));
}

// Wherever it is started from, and through a link too, the launcher finds the engine beside its
// own file and works in its run tree: the stand-in root of its Mirevo++/, the cursor of its Dat/.
TEST(LauncherRunTree, StartedFromAnotherFolderItRunsAsFromItsOwn) {
  CRunTree tree(kAllStandIns);
  const std::filesystem::path desktop = tree.Folder() / "Desktop";
  std::filesystem::create_directories(desktop);
  std::filesystem::create_symlink(tree.Folder() / "mirevo++", desktop / "mirevo++");
  struct Case {
    std::filesystem::path workingFolder;
    std::filesystem::path program;
  };
  const Case cases[] = {
      {"/", tree.Folder() / "mirevo++"},
      {SOURCE_DIR, tree.Folder() / "mirevo++"},
      {desktop, "./mirevo++"},
  };
  const std::map<std::string, std::string> environment = {
      {"VARNOTH_EXIT_AFTER_FRAMES", "5"}, {"VARNOTH_VIDEO", "null"}, {"VARNOTH_RENDER", "egl"}};
  for (const Case& c : cases) {
    LauncherRun run = tree.StartFrom(c.workingFolder, c.program, environment);
    const std::string where = c.workingFolder.string();
    EXPECT_EQ(run.exitCode, 0) << where << "\n" << run.errorOutput;
    EXPECT_THAT(LinesStartingWith(run.log, "root started"), ElementsAre("root started; cursor set")) << where;
    EXPECT_THAT(LinesStartingWith(run.log, "frames run"), ElementsAre("frames run; title Demo")) << where;
    EXPECT_THAT(LinesStartingWith(run.log, "unloaded"), ElementsAre("unloaded StandInRoot")) << where;
  }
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
    environment["VARNOTH_RENDER"] = "egl";
    LauncherRun run = tree.Start(environment);
    const std::string which = ::testing::PrintToString(c.environment);
    EXPECT_EQ(run.exitCode, 0) << which << run.errorOutput;
    EXPECT_THAT(run.log, Contains("grob manager published")) << which;  // the real one, from Voxadel.so
    EXPECT_THAT(run.log, Contains("input system DITactor")) << which;
    EXPECT_THAT(LinesStartingWith(run.log, "root started"), ElementsAre("root started; cursor set")) << which;
    EXPECT_THAT(LinesStartingWith(run.log, "frames run"), ElementsAre("frames run; title Demo")) << which;
    EXPECT_THAT(run.log, Contains("root shut down")) << which;
    EXPECT_THAT(LinesStartingWith(run.log, "unloaded"), ElementsAre("unloaded StandInRoot")) << which;  // the kernel shut down
  }
}

TEST(LauncherRunTree, AFailureTheRunHandledItselfStillEndsTheProgramWithOne) {
  CRunTree tree(kAllStandIns);
  // The grob manager refuses to start when its key is taken already.
  tree.WriteFile("Dat/Scripts/StartUp.qxs", "CreateProperty(string, Kelm.grobManager, taken)\n");
  // The subsystems started before the failing one are left as they are, never shut down: what they
  // hold is not freed, so a leak-checking build must not count it against this run.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string leaksUnchecked = std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
  LauncherRun run = tree.Start(
      {{"VARNOTH_VIDEO", "null"}, {"VARNOTH_RENDER", "egl"}, {"ASAN_OPTIONS", leaksUnchecked}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.errorOutput, HasSubstr("\"Kelm.grobManager\" is published already"));  // the exception notice
  EXPECT_THAT(run.errorOutput, ::testing::Not(HasSubstr("Unexpected Error")));
  EXPECT_THAT(LinesStartingWith(run.log, "unloaded"), ElementsAre("unloaded StandInRoot"));  // the kernel shut down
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
  LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"},
                                {"VARNOTH_RENDER", "egl"},
                                {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()}});
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(LinesStartingWith(run.log, "MouseMsg"),
              ::testing::IsSupersetOf({"MouseMsg 10 10 20 0 0", "MouseMsg 0 10 20 0 1", "MouseMsg 1 10 20 0 0"}));
  EXPECT_THAT(LinesStartingWith(run.log, "MouseMsg 9"), ElementsAre(StartsWith("MouseMsg 9 ")));
  EXPECT_THAT(LinesStartingWith(run.log, "MouseMsg 9")[0], ::testing::EndsWith(" -1 0"));
  EXPECT_THAT(LinesStartingWith(run.log, "KeybdMsg"), ElementsAre("KeybdMsg 1 13 1", "KeybdMsg 0 13 1", "KeybdMsg 2 13 1"));
  EXPECT_THAT(LinesStartingWith(run.log, "OnFocus"), ElementsAre("OnFocus true (Kelm.bWndActive 1)"));
}

// The bindings script as the root runs it: a key and the mouse's X axis mapped, a key bound.
const char kInputBindings[] =
    "CreateProperty(string, Tactor.MappedEvents.Space, Fire)\n"
    "CreateProperty(string, Tactor.MappedEvents.MouseXAxis, Turn)\n"
    "CreateProperty(string, Tactor.ActionBinds.F1, StandIn.Note)\n";

// The input system reads its devices in the input process, each frame, from the same pump.
TEST(LauncherRunTree, ScriptedInputReachesTheInputSystemsListenerAndRunsTheBinds) {
  CRunTree tree(kAllStandIns);
  tree.WriteFile("Dat/Scripts/Input.qxs", kInputBindings);
  // Timed in drains, not milliseconds: the script starts with the window, and the subsystems'
  // start-up may take longer than the whole script. A key is held while frames pass.
  tree.WriteFile("input.txt",
                 "2 focus in\n"
                 "4 move 10 20\n"
                 "6 key down Space\n"
                 "10 move 30 20\n"
                 "14 key up Space\n"
                 "16 key down F1\n"
                 "16 key up F1\n"
                 "20 close\n");
  LauncherRun run = tree.Start({{"VARNOTH_VIDEO", "null"},
                                {"VARNOTH_INPUT_SCRIPT", (tree.Folder() / "input.txt").string()},
                                {"STANDIN_ROOT_LISTEN", "Fire,Turn"}});
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  const std::vector<std::string> fire = LinesStartingWith(run.log, "input Fire");
  ASSERT_FALSE(fire.empty()) << run.errorOutput << ::testing::PrintToString(run.log);
  EXPECT_THAT(fire.front(), StartsWith("input Fire 1 ")) << "StartPress";
  EXPECT_THAT(fire.back(), StartsWith("input Fire 4 ")) << "EndPress, after Pressed in the frames between";
  EXPECT_THAT(LinesStartingWith(run.log, "input Fire 2 "), ::testing::Not(IsEmpty()));
  EXPECT_THAT(LinesStartingWith(run.log, "input Turn"), Contains("input Turn 0 20"));
  EXPECT_THAT(LinesStartingWith(run.log, "note"), ElementsAre("note Note"));
}

}  // namespace

namespace {

// A program still writing its log may have written half a line: the test sees only whole lines.
TEST(LauncherRunTreeLog, ALineStillBeingWrittenIsLeftForTheNextRead) {
  LauncherTesting::CRunTree tree({"StandInRoot"});
  std::FILE* log = std::fopen((tree.Folder() / "standin.log").c_str(), "w");
  ASSERT_NE(log, nullptr);
  std::fputs("started\nhalf of a li", log);
  std::fflush(log);
  EXPECT_THAT(tree.Log(), ::testing::ElementsAre("started"));
  std::fputs("ne\n", log);
  std::fclose(log);
  EXPECT_THAT(tree.Log(), ::testing::ElementsAre("started", "half of a line"));
}

}  // namespace

namespace {

// The kernel keeps whichever class 184754 it registers first: a run tree with the root plug-in and
// a stand-in root, in either order, is the test's error. The real root alone is welcome.
TEST(LauncherRunTreeRoots, TheRootPluginBesideAStandInRootIsRefused) {
  struct Case {
    const char* what;
    std::function<void()> assemble;
  };
  const Case cases[] = {
      {"plug-in after the stand-in root",
       [] {
         CRunTree tree({"StandInRoot"});
         tree.AddProductPlugins({"Mirevo++.Root"});
       }},
      {"stand-in root after the plug-in",
       [] {
         CRunTree tree({});
         tree.AddProductPlugins({"Mirevo++.Root"});
         tree.AddStandIns(STANDIN_DIR, {"StandInRoot"});
       }},
  };
  for (const Case& c : cases) {
    try {
      c.assemble();
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::runtime_error& refusal) {
      EXPECT_EQ(std::string(refusal.what()),
                "A run tree takes one root process: the root plug-in Mirevo++.Root beside the stand-in root StandInRoot")
          << c.what;
    }
  }
  CRunTree alone({});
  EXPECT_NO_THROW(alone.AddProductPlugins({"Mirevo++.Root"}));
  EXPECT_TRUE(std::filesystem::exists(alone.Folder() / "Mirevo++" / "Mirevo++.Root.so"));
}

}  // namespace
