// The root process on real parts (RootFixture.h): what its Init adds, publishes, loads and asks of
// the script engine, the frame the scheduler then runs, and what its Shutdown takes back.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

#include "ConfigSystem.h"
#include "ICommand.h"
#include "Kernel.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/RunningConsole.h"
#include "Notifier.h"
#include "Platform/ToolWindows.h"
#include "RootFixture.h"
#include "support/ErrorText.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"

using namespace Varnoth;
using namespace RootTesting;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The lines of a text, without their ends.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the console's log that the root wrote ("[Mirevo] ...").
std::vector<std::string> RootLinesInTheConsole() {
  Core::CControlCenter* console = Mirevo::RunningConsole();
  if (console == nullptr) return {};
  std::vector<std::string> lines = LinesOf(console->GetWindow().GetText(console->GetControls().output));
  std::erase_if(lines, [](const std::string& line) { return line.rfind("[Mirevo] ", 0) != 0; });
  return lines;
}

const char kFrameClear[] = "clear 3 3E600000 3E9E0008 3EF60008 3F800000";
const char kShippedCursor[] = "cursor 13 11 Dat/Textures/Cursor.tga";

Core::INotifier* RootNotifier() {
  ICommon* root = Core::CKernel::GetInstance().GetConfigSystem()->GetProperty("Mirevo.rootProcess").GetInterface(100);
  return root != nullptr ? static_cast<Core::INotifier*>(root->GetInterface(Core::INotifier::iid)) : nullptr;
}

// The cursor calls, in order, with the cursor's texture.
std::vector<std::string> CursorCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> cursor;
  for (const std::string& call : calls) {
    if (call.find("cursor") != std::string::npos) cursor.push_back(call);
  }
  return cursor;
}

// The key and value of each "CreateProperty(string, <key>, <value>)" line of a script; any other
// line that is not blank or a comment is reported with an empty value.
std::vector<std::pair<std::string, std::string>> StringsCreatedBy(const char* file) {
  std::vector<std::pair<std::string, std::string>> created;
  std::ifstream in(file);
  const std::string prefix = "CreateProperty(string, ";
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The interpreter ends a command's arguments at the first ")".
    const std::size_t close = line.find(')');
    if (line.rfind(prefix, 0) != 0 || close == std::string::npos) {
      created.emplace_back(line, "");
      continue;
    }
    const std::string arguments = line.substr(prefix.size(), close - prefix.size());
    const std::size_t comma = arguments.find(", ");
    std::string value = arguments.substr(comma + 2);
    if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
    created.emplace_back(arguments.substr(0, comma), value);
  }
  return created;
}

TEST_F(RootTest, InitAddsTheFrameAndInputProcessesPublishesLoadsTheToolsKernelAndStartsTheApplication) {
  WriteImageAndSettings();
  ASSERT_EQ(StartRoot(), "<no error>");
  // "<name> <life> <period> <priority> <tini> <tend> <subID>": the root first, as the run adds it.
  EXPECT_THAT(kelm->added, ElementsAre("CRootProcess 0 0 50 0 0 0", "CProcFrameSwapBuffers 0 0 0 0 0 0",
                                       "CProcFrameClear 0 0 100 0 0 0", "CInputProcess 0 0 100 0 0 0"));
  EXPECT_EQ(Config().GetPropertyInt32("Mirevo.version"), 257);
  EXPECT_EQ(Config().GetProperty("Mirevo.version").GetAttributes(), Core::CProperty::eNone);
  EXPECT_EQ(Config().GetProperty("Mirevo.rootProcess").GetInterface(100), rootProcess.Get());
  ULong slot = 0;
  ASSERT_NE(RootNotifier(), nullptr);
  EXPECT_TRUE(RootNotifier()->ExistSlot("ShutDownApp", slot));

  auto& grobs = *static_cast<Voxadel::IGrobManager*>(Config().GetProperty("Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid));
  Voxadel::IGrob* toolsKernel = grobs.FindRootGrob("ToolsKernel");
  ASSERT_NE(toolsKernel, nullptr);
  EXPECT_NE(toolsKernel->GetInterface(Mirevo::IToolsKernel::iid), nullptr);
  // The tools kernel's "ArrowCursor" first, then the shipped cursor at the same hot spot, shown.
  EXPECT_THAT(CursorCalls(render->calls),
              ElementsAre("cursor 13 11 Dat/Textures/CursorArrow.tga", "show cursor", kShippedCursor));

  ASSERT_NE(Engine(), nullptr);
  EXPECT_TRUE(Engine()->ExistsGlobal("configSystem"));
  EXPECT_TRUE(Engine()->ExistsGlobal("resourceManager"));
  EXPECT_THAT(ScriptSends(), ElementsAre("RecorderClass current"));

  render->calls.clear();
  kelm->RunFrame();
  EXPECT_THAT(kelm->frames, ElementsAre("CProcFrameClear", "CInputProcess", "CRootProcess", "CProcFrameSwapBuffers"));
  EXPECT_THAT(render->calls, ElementsAre(kFrameClear, "present"));
}

// The engine's globals are objects the script can hand on.
TEST_F(RootTest, TheGlobalsReachTheScript) {
  WriteImageAndSettings();
  ASSERT_EQ(StartRoot(), "<no error>");
  ASSERT_NE(Engine(), nullptr);
  ScriptSends().clear();
  std::string error;
  ASSERT_TRUE(Engine()->Execute("(Tessamor echo: configSystem).", nullptr, error)) << error;
  ASSERT_TRUE(Engine()->Execute("(Tessamor echo: resourceManager).", nullptr, error)) << error;
  EXPECT_THAT(ScriptSends(), ElementsAre("RecorderClass echo: object", "RecorderClass echo: object"));
}

// Every logic event the libraries register has a key, and F11 and F12 are bound, once the shipped
// bindings have run and the input system has loaded them.
TEST_F(RootTest, TheShippedBindingsGiveEveryLogicEventAKeyAndBindF11AndF12) {
  ASSERT_EQ(StartRoot(), "<no error>");
  // Every line of the script ran (a failing line is only logged, and the script goes on).
  const std::vector<std::pair<std::string, std::string>> created = StringsCreatedBy((std::string(SHIPPED_DATA_DIR) + "/Dat/Scripts/Input.qxs").c_str());
  EXPECT_FALSE(created.empty());
  for (const auto& [key, value] : created) {
    ASSERT_TRUE(Config().ExistProperty(key.c_str())) << key;
    EXPECT_EQ(Config().GetPropertyString(key.c_str()), value) << key;
  }
  for (const char* event : {"Up", "Down", "Left", "Right", "Fire", "Change", "MouseXMove", "MouseYMove", "Ctrl", "Shift",
                            "Escape", "PrevNode", "NextNode", "EnterNode", "ExitNode", "Reset"}) {
    EXPECT_TRUE(Config().ExistProperty((std::string("Tactor.LogicEvents.") + event).c_str())) << event;
  }
  EXPECT_EQ(Config().GetPropertyString("Tactor.ActionBinds.F12"), "Mirevo.App.ShowConsole");
  // F11's bind runs as the input library runs a bind: "ExecLine " and the bound line.
  if (!Config().ExistProperty("Kelm.Profiler.bShowProfilerStats")) Config().AddPropertyBool("Kelm.Profiler.bShowProfilerStats", false);
  const bool shown = Config().GetPropertyBool("Kelm.Profiler.bShowProfilerStats");
  auto* execLine = static_cast<ICommand*>(Config().GetProperty("ExecLine").GetInterface(ICommand::iid));
  ASSERT_NE(execLine, nullptr);
  execLine->Exec(("ExecLine " + Config().GetPropertyString("Tactor.ActionBinds.F11")).c_str());
  EXPECT_EQ(Config().GetPropertyBool("Kelm.Profiler.bShowProfilerStats"), !shown);
}

TEST_F(RootTest, ShutdownTellsItsListenersOnceAndTakesBackWhatItPublished) {
  WriteImageAndSettings();
  ASSERT_EQ(StartRoot(), "<no error>");
  AutoPtr<CNotificationCount> listener(new CNotificationCount);
  listener->Release();
  ASSERT_NE(RootNotifier(), nullptr);
  RootNotifier()->AddListener("ShutDownApp", listener, Core::INotifier::eDefaultPriority);
  Config().AddPropertyInt32("Mirevo.iPublishedByAPlugin", 1);
  IScript* engine = Engine();
  EXPECT_EQ(ErrorOf([&] { ShutdownProcesses(); }), "<no error>");
  EXPECT_EQ(listener->heard, 1);
  EXPECT_EQ(Config().FindSubDomain("Mirevo"), nullptr);
  for (const char* key : {"Mirevo.version", "Mirevo.rootProcess", "Mirevo.Tools.mirevoToolsKernel", "Mirevo.iPublishedByAPlugin"})
    EXPECT_FALSE(Config().ExistProperty(key)) << key;
  // The engine stays published, without the root's globals.
  EXPECT_EQ(Engine(), engine);
  EXPECT_FALSE(engine->ExistsGlobal("configSystem"));
  EXPECT_FALSE(engine->ExistsGlobal("resourceManager"));
}

// The script set-up's early ends, and an engine published before the root: the rest of the
// application comes up all the same. Missing settings end it quietly; each load error is told in one
// line on standard error and in the console's log, naming its file, place and reason.
TEST_F(RootTest, TheScriptSetUpEndsWithoutSettingsOrOnLoadErrorsAndUsesAPublishedEngine) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    bool globals;
    std::vector<std::string> sends;
    std::vector<std::string> told;
  };
  const std::string noImage = "The script image did not load, the application does not start: ";
  const Case cases[] = {
      {"no image setting",
       [this] {
         WriteImageAndSettings();
         Config().RemoveProperty("Script.stImage");
       },
       false, {}, {}},
      {"no stubs folder setting",
       [this] {
         WriteImageAndSettings();
         Config().RemoveProperty("Script.stubsInfoDir");
       },
       false, {}, {}},
      {"no stubs file setting",
       [this] {
         WriteImageAndSettings();
         Config().RemoveProperty("Script.stStubsInfoFile");
       },
       false, {}, {}},
      {"an image with load errors",
       [this] {
         WriteImageAndSettings();
         WriteData("Dat/Scripts/Test/Test.image.xml",
                   "<Image><Class name=\"Tessamor\" classSide=\"Fixture::CRecorderClass\"/>\n"
                   "<Class name=\"Ghost\" classSide=\"Fixture::CNoSuchClass\"/>\n"
                   "<Class name=\"Ghost2\" classSide=\"Fixture::CNoSuchClassEither\"/></Image>");
       },
       false, {},
       {noImage + "Dat/Scripts/Test/Test.image.xml:2:1: unknown kernel class \"Fixture::CNoSuchClass\"",
        noImage + "Dat/Scripts/Test/Test.image.xml:3:1: unknown kernel class \"Fixture::CNoSuchClassEither\""}},
      {"no stubs file",
       [this] {
         WriteImageAndSettings();
         std::filesystem::remove(root / "data" / "Dat/Scripts/Test/Stubs.xml");
       },
       false, {}, {noImage + "Dat/Scripts/Test/Stubs.xml: file not found"}},
      {"an engine published already, its image loaded, no settings",
       [this] {
         WriteImageAndSettings();
         AutoPtr<IScript> engine = kernel.CreateObject(ULong(2000));
         ASSERT_TRUE(engine->LoadImage("Dat/Scripts/Test/Test.image.xml", "Dat/Scripts/Test/", "Stubs.xml", 2)->empty());
         for (const char* key : {"Script.stImage", "Script.stubsInfoDir", "Script.stStubsInfoFile"}) Config().RemoveProperty(key);
         Config().AddPropertyObject("Script.script", engine.Get());
       },
       true, {"RecorderClass current"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.prepare();
    IScript* before = Engine();
    const std::size_t consoleBefore = RootLinesInTheConsole().size();
    ::testing::internal::CaptureStderr();
    const std::string error = StartRoot();
    EXPECT_EQ(LinesOf(::testing::internal::GetCapturedStderr()), c.told);
    std::vector<std::string> logged = RootLinesInTheConsole();
    logged.erase(logged.begin(), logged.begin() + static_cast<std::ptrdiff_t>(consoleBefore));
    std::vector<std::string> toldInTheConsole;
    for (const std::string& line : c.told) toldInTheConsole.push_back("[Mirevo] " + line);
    EXPECT_EQ(logged, toldInTheConsole);
    ASSERT_EQ(error, "<no error>");
    ASSERT_NE(Engine(), nullptr);
    if (before != nullptr) {
      EXPECT_EQ(Engine(), before);
    }
    EXPECT_EQ(Engine()->ExistsGlobal("configSystem"), c.globals);
    EXPECT_EQ(Engine()->ExistsGlobal("resourceManager"), c.globals);
    EXPECT_EQ(ScriptSends(), c.sends);
    // Frames, input, tools kernel and cursor are up.
    EXPECT_EQ(kelm->added.size(), 4u);
    EXPECT_THAT(render->calls, ::testing::Contains(kShippedCursor));
    kelm->RunFrame();
    EXPECT_EQ(kelm->frames.size(), 4u);
  }
}

// The application the image names failing to start fails the root's start with its error, after
// frames, input, tools kernel and cursor came up: the run's failure handler ends the program, and
// shuts the root down.
TEST_F(RootTest, AnApplicationThatCannotStartFailsTheRootsStartWithItsError) {
  WriteImageAndSettings();
  // A class side that does not answer "current".
  WriteData("Dat/Scripts/Test/Test.image.xml", "<Image><Class name=\"Tessamor\" classSide=\"Fixture::CFacadeScript\"/></Image>");
  EXPECT_THAT(StartRoot(), ::testing::AllOf(::testing::StartsWith("The application did not start: "),
                                            HasSubstr("does not understand #current")));
  EXPECT_THAT(render->calls, ::testing::Contains(kShippedCursor));
  // Its Shutdown still takes back the engine's globals: the configuration system among them would
  // keep itself alive through the engine it publishes.
  IScript* engine = Engine();
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(engine->ExistsGlobal("configSystem"));
  EXPECT_EQ(ErrorOf([&] { ShutdownProcesses(); }), "<no error>");
  EXPECT_FALSE(engine->ExistsGlobal("configSystem"));
  EXPECT_FALSE(engine->ExistsGlobal("resourceManager"));
}

// What the root cannot start without ends the start with Core's error: a published key that holds
// something else, a missing bindings script, and a tools kernel file that makes something else,
// named in the error.
TEST_F(RootTest, AStartWithoutWhatItNeedsFailsNamingIt) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string error;
  };
  const Case cases[] = {
      {"a resource manager key holding another object",
       [this] { Config().SetPropertyObject("Kelm.resourceManager", static_cast<Render::IRenderSystem*>(render.Get())); },
       "\"Kelm.resourceManager\" holds no object of interface 247529"},
      {"no bindings script", [this] { std::filesystem::remove(root / "data" / "Dat/Scripts/Input.qxs"); },
       "Dat/Scripts/Input.qxs"},
      {"a tools kernel file that makes a plain container",
       [this] {
         WriteData("Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx",
                   "<Grob class=\"Voxadel::CBaseGrobContainerVector\" name=\"NotAKernel\"/>");
       },
       "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx holds no tools kernel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.prepare();
    EXPECT_THAT(StartRoot(), HasSubstr(c.error));
    EXPECT_THAT(render->calls, ::testing::Not(::testing::Contains("show cursor")));
  }
}

}  // namespace
