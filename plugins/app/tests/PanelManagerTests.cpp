// The application's panels under the shipped window manager, with the GUI and the viewport library
// registered beside this plug-in's panel manager: every panel file loads, the panel set puts the
// five panels on screen and takes them off again, the layout leaves the main views' clicks to
// their viewports, clicks on the panels' widgets run the commands their names name, a failing
// command shows its description in the modal alert and changes nothing else, and the console
// command comes and goes.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ControlCenter.h"
#include "ErrorHandler.h"
#include "Mirevo/IActionManager.h"
#include "Mirevo/IViewport.h"
#include "Platform/ToolWindows.h"
#include "WindowManagerFixtures.h"
#include "Wexel/IEventProcessor.h"
#include "commands/AppCommands.h"
#include "panels/AppPanelManager.h"
#include "panels/AppPanels.h"
#include "tests/SimpleMeshesTestSupport.h"

using namespace WexelTesting;
using Mirevo::App::CAppPanels;
using Mouse = Kelm::CMouseMsgNotificationInfo;

namespace {

namespace fs = std::filesystem;

constexpr const char* kToolsKernelFile = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";

// An action manager that counts what it is asked; its Undo fails when told to.
class CCountingActionManager : public CObject<CBaseObject, Mirevo::IActionManager> {
public:
  const char* GetName() override { return "CountingActionManager"; }
  Long AddAction(Mirevo::IAction*) override { return 0; }
  bool Undo() override {
    if (failUndo) Raise("Nothing here can be undone.");
    ++undos;
    return true;
  }
  bool Redo() override {
    ++redos;
    return true;
  }
  Mirevo::IAction* GetUndoAction() override { return nullptr; }

  int undos = 0;
  int redos = 0;
  bool failUndo = false;
};

// The window layer's Quit, counted; published as "Kelm.kelm" only while a test looks at it.
class CQuitCountingKelm : public KelmTesting::CInputTestKelm {
public:
  void Quit() override { ++quits; }
  int quits = 0;
};

struct Rect {
  float x, y, width, height;
  bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

std::string NameOf(Voxadel::IGrob* grob) { return grob != nullptr ? grob->GetInstanceName() : "(none)"; }

ULong BehaviourId(Voxadel::IGrob* grob, const char* property) {
  ICommon* behaviour = grob != nullptr ? grob->GetConnectedObject(property) : nullptr;
  return behaviour != nullptr ? behaviour->GetImplID() : 0;
}

// The main views' rectangle, edges included, as the window manager's hit test counts them.
constexpr Rect kMainView = {300, 32, 724, 736};

}  // namespace

// The shipped window manager and tools kernel, as the root process loads them, with the viewport
// library and the panel manager registered.
class AppPanelsTest : public WindowManagerTest {
protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (HasFatalFailure()) return;
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
    Core::RegisterClass<Mirevo::App::CAppPanelManager>(kernel);
    EXPECT_EQ(ErrorOf([&] { toolsKernel = Load(kToolsKernelFile, "ToolsKernel"); }), "<no error>");
    ASSERT_NE(toolsKernel, nullptr);
    LoadWindowManager();
    actions = Make<CCountingActionManager>();
    Config().AddPropertyObject("Mirevo.ActionManager", static_cast<Mirevo::IActionManager*>(actions.Get()));
  }
  void TearDown() override {
    panels.Remove();
    Mirevo::App::UnregisterConsoleCommands();
    if (Config().ExistProperty("Mirevo.ActionManager")) Config().RemoveProperty("Mirevo.ActionManager");
    toolsKernel = nullptr;
    WindowManagerTest::TearDown();
  }

  void LoadPanels() { ASSERT_EQ(ErrorOf([&] { panels.Load(); }), "<no error>"); }

  std::vector<std::string> ScreenPanels() {
    std::vector<std::string> names;
    for (ULong i = 0; i < wmContainer->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* child = wmContainer->GetSubGrob(i);
      if (child != nullptr && NameOf(child) != "Tooltip") names.push_back(NameOf(child));
    }
    return names;
  }

  static Voxadel::IGrob* Named(Voxadel::IGrob* parent, const char* name) {
    for (ULong i = 0; parent != nullptr && i < ContainerOf(parent)->GetNumSubGrobs(); ++i) {
      if (NameOf(Child(parent, i)) == name) return Child(parent, i);
    }
    return nullptr;
  }
  // A grob's rectangle in its parent: "ControlSize." for a panel, "fWidth"/"fHeight" for a button.
  static Rect RectOf(Voxadel::IGrob* grob) {
    const auto place = Value<Math::CPoint3f>(grob, "p3Position");
    float width = 0, height = 0;
    if (!grob->GetProperty("fWidth", width)) width = Value<float>(grob, "ControlSize.fHScale");
    if (!grob->GetProperty("fHeight", height)) height = Value<float>(grob, "ControlSize.fVScale");
    return {place.x, place.y, width, height};
  }
  Voxadel::IGrob* AlertWidget() { return Named(panels.Find("Alert"), "AlertWindow"); }

  // The window's mouse as the window layer sends it.
  void SendMouse(Long type, Long x, Long y) {
    windowMouse.type = type;
    windowMouse.x = x;
    windowMouse.y = y;
    kelm->Send(windowMouse);
  }
  void Click(Long x, Long y) {
    for (Long type : {Mouse::eMouseMove, Mouse::eLButtonDown, Mouse::eLButtonUp}) SendMouse(type, x, y);
  }
  bool GUICaptures() {
    Voxadel::IGrob* holder = nullptr;
    return Wexel::CGUIWorld::GetGUIWorld()->GetEventManager()->GetCapture(holder) == 1;
  }

  // "Kelm.kelm" answers Quit by counting while it lives; the test's window layer comes back after,
  // before the GUI's event manager leaves it.
  struct QuitCounter {
    explicit QuitCounter(Core::CConfigSystem& config) : config(config) {
      original = config.GetProperty("Kelm.kelm").GetInterface(ICommon::iid);
      config.RemoveProperty("Kelm.kelm");
      config.AddPropertyObject("Kelm.kelm", static_cast<Core::INotifier*>(kelm.Get()));
    }
    ~QuitCounter() {
      config.RemoveProperty("Kelm.kelm");
      config.AddPropertyObject("Kelm.kelm", original.Get());
    }
    Core::CConfigSystem& config;
    AutoPtr<ICommon> original;
    AutoPtr<CQuitCountingKelm> kelm = Make<CQuitCountingKelm>();
  };

  AutoPtr<Voxadel::IGrob> toolsKernel;
  AutoPtr<CCountingActionManager> actions;
  CAppPanels panels;
  Mouse windowMouse;
};

// ---- The files ----

// The shipped-grob smoke test's loader takes every file of the folder, each on its own under the
// window manager: the five panels, no more.
TEST_F(AppPanelsTest, EveryPanelFileLoadsWithTheGUIAndTheViewportLibraryRegistered) {
  const fs::path shipped = SHIPPED_DATA_DIR;
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped / CAppPanels::kFolder)) {
    if (!IsGrobFile(entry)) continue;
    const fs::path relative = fs::relative(entry.path(), shipped);
    files.insert(relative.generic_string());
    EXPECT_EQ(ErrorOf([&] { LoadShipped(relative); }), "<no error>") << relative;
  }
  std::set<std::string> expected;
  for (const char* name : CAppPanels::kPanelNames) expected.insert(CAppPanels::FileOf(name));
  EXPECT_EQ(files, expected);
}

// ---- The panel set ----

TEST_F(AppPanelsTest, LoadPutsTheFivePanelsOnScreenEachWithTheManagerBesideItsGUIBehaviour) {
  LoadPanels();
  EXPECT_EQ(ScreenPanels(), std::vector<std::string>(CAppPanels::kPanelNames.begin(), CAppPanels::kPanelNames.end()));
  for (const char* name : CAppPanels::kPanelNames) {
    SCOPED_TRACE(name);
    Voxadel::IGrob* panel = panels.Find(name);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), wmContainer);
    EXPECT_EQ(BehaviourId(panel, "soManager"), Mirevo::App::CAppPanelManager::implID);
    EXPECT_NE(As<Wexel::IEventProcessor>(panel->GetConnectedObject("soEventProcessor")), nullptr);
    EXPECT_TRUE(panels.IsShown(name));
  }
  EXPECT_EQ(panels.Find("Nowhere"), nullptr);
  EXPECT_NE(ErrorOf([&] { panels.Load(); }), "<no error>") << "a second load";
  EXPECT_EQ(ScreenPanels().size(), 5u);

  panels.Remove();
  EXPECT_TRUE(ScreenPanels().empty());
  EXPECT_FALSE(panels.IsLoaded());
  EXPECT_EQ(panels.Find("TopBar"), nullptr);
  panels.Remove();  // nothing left to remove
}

// A panel file that does not load leaves none of the panels on screen, and the error names it.
TEST_F(AppPanelsTest, APanelThatDoesNotLoadTakesTheOthersOffTheScreenAgain) {
  Write(CAppPanels::FileOf("MakeUpView"), "<Grob class=\"No::SuchClass\" name=\"MakeUpView\"/>");
  const std::string error = ErrorOf([&] { panels.Load(); });
  EXPECT_NE(error.find("MakeUpView"), std::string::npos) << error;
  EXPECT_TRUE(ScreenPanels().empty());
  EXPECT_FALSE(panels.IsLoaded());
}

TEST_F(AppPanelsTest, ShowAndHideWriteThePanelsVisibility) {
  LoadPanels();
  panels.Show("MakeUpView", false);
  EXPECT_FALSE(Value<bool>(panels.Find("MakeUpView"), "LocalState.bVisible"));
  EXPECT_FALSE(panels.IsShown("MakeUpView"));
  EXPECT_TRUE(panels.IsShown("GarmentView"));
  panels.Show("MakeUpView", true);
  EXPECT_TRUE(panels.IsShown("MakeUpView"));
  EXPECT_NE(ErrorOf([&] { panels.Show("Nowhere", true); }).find("Nowhere"), std::string::npos);
}

// ---- The layout ----

TEST_F(AppPanelsTest, EachPanelAndWidgetStandsWhereTheLayoutPutsIt) {
  LoadPanels();
  struct Row {
    std::vector<const char*> path;  // panel, then children
    Rect rect;                      // in its parent
  };
  const Row rows[] = {
      {{"TopBar"}, {0, 0, 1024, 32}},
      {{"ModifierList"}, {0, 32, 300, 160}},
      {{"GarmentView"}, {300, 32, 724, 736}},
      {{"MakeUpView"}, {300, 32, 724, 736}},
      {{"Alert"}, {352, 309, 320, 150}},
      {{"TopBar", "Mode"}, {4, 1, 196, 30}},
      {{"TopBar", "Mode", "ModeGarment"}, {0, 0, 96, 30}},
      {{"TopBar", "Mode", "ModeMakeUp"}, {100, 0, 96, 30}},
      {{"TopBar", "Undo"}, {220, 1, 96, 30}},
      {{"TopBar", "Redo"}, {320, 1, 96, 30}},
      {{"TopBar", "Quit"}, {924, 1, 96, 30}},
      {{"ModifierList", "Modifiers"}, {1, 4, 298, 152}},
      {{"Alert", "AlertWindow"}, {0, 0, 320, 150}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path.back());
    Voxadel::IGrob* grob = panels.Find(row.path.front());
    for (std::size_t i = 1; i < row.path.size(); ++i) grob = Named(grob, row.path[i]);
    ASSERT_NE(grob, nullptr);
    EXPECT_EQ(RectOf(grob), row.rect);
  }
  Voxadel::IGrob* mode = Named(panels.Find("TopBar"), "Mode");
  EXPECT_TRUE(Value<bool>(mode, "SelectionData.bAlwaysSelected"));
  EXPECT_EQ(NameOf(manager->GetGrobByInstanceID(static_cast<ULong>(Value<Long>(mode, "SelectionData.iSelectedItemID")))),
            "ModeGarment");
  const struct {
    const char* panel;
    const char* widget;
    const char* caption;
  } captions[] = {{"TopBar", "Undo", "Undo"}, {"TopBar", "Redo", "Redo"}, {"TopBar", "Quit", "Quit"}};
  for (const auto& c : captions) EXPECT_EQ(Value<std::string>(Named(panels.Find(c.panel), c.widget), "sCaption"), c.caption);
  EXPECT_EQ(Value<std::string>(Named(mode, "ModeGarment"), "sCaption"), "Garment");
  EXPECT_EQ(Value<std::string>(Named(mode, "ModeMakeUp"), "sCaption"), "Make-up");
  EXPECT_TRUE(Value<bool>(Named(mode, "ModeGarment"), "CheckButtonData.bPressed"));
  EXPECT_FALSE(Value<bool>(Named(mode, "ModeMakeUp"), "CheckButtonData.bPressed"));
  EXPECT_EQ(Value<Long>(Named(panels.Find("ModifierList"), "Modifiers"), "TextListData.iNumShowItems"), 8);
  // The alert waits closed.
  EXPECT_FALSE(Value<bool>(AlertWidget(), "LocalState.bVisible"));
  EXPECT_TRUE(Value<bool>(AlertWidget(), "LocalState.bDisabled"));
  EXPECT_FALSE(Mirevo::App::IsAlertOpen());
}

// Each main view holds one viewport, which reads its parent's properties: both panels and their
// viewports draw no quad and take no click; the two clear colours differ.
TEST_F(AppPanelsTest, EachMainViewHoldsOneViewportWithItsOwnClearColour) {
  LoadPanels();
  std::vector<Math::CPoint4f> colours;
  for (const char* name : {"GarmentView", "MakeUpView"}) {
    SCOPED_TRACE(name);
    Voxadel::IGrob* panel = panels.Find(name);
    ASSERT_EQ(ContainerOf(panel)->GetNumSubGrobs(), 1u);
    Voxadel::IGrob* viewport = Child(panel, 0);
    auto* view = As<Mirevo::IViewport>(viewport);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(viewport->GetImplID(), 594391u);
    for (Voxadel::IGrob* grob : {panel, viewport}) {
      EXPECT_TRUE(Value<bool>(grob, "LocalState.bTransparent"));
      EXPECT_FALSE(Value<bool>(grob, "LocalState.bSelectable"));
    }
    for (const char* property : {"Viewport.Camera.tViewMatrix", "Viewport.Camera.mProjMatrix", "ControlSize.fHScale",
                                 "ControlSize.fVScale"}) {
      EXPECT_TRUE(panel->ExistProperty(property, nullptr)) << property;
    }
    const auto colour = Value<Math::CPoint4f>(panel, "Viewport.p4ClearColor");
    EXPECT_EQ(view->GetClearColor(), colour);
    colours.push_back(colour);
  }
  EXPECT_NE(colours[0], colours[1]);
}

// The window manager's hit test finds nothing anywhere over the main view, edges included, while
// it finds the widgets beside it.
TEST_F(AppPanelsTest, NothingOnTheScreenTakesAClickOverTheMainView) {
  LoadPanels();
  std::vector<std::string> hits;
  for (float x = kMainView.x; x <= kMainView.x + kMainView.width; x += 4) {
    for (float y = kMainView.y; y <= kMainView.y + kMainView.height; y += 4) {
      if (Voxadel::IGrob* hit = wmGUI->HitTest(x, y)) hits.push_back(NameOf(hit) + " at " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    for (float y : {kMainView.y, kMainView.y + kMainView.height}) {
      if (Voxadel::IGrob* hit = wmGUI->HitTest(x, y)) hits.push_back(NameOf(hit) + " on the edge at " + std::to_string(int(x)));
    }
  }
  for (float y = kMainView.y; y <= kMainView.y + kMainView.height; ++y) {
    if (Voxadel::IGrob* hit = wmGUI->HitTest(kMainView.x, y)) hits.push_back(NameOf(hit) + " on the left edge");
  }
  EXPECT_TRUE(hits.empty()) << hits.front();
  // The widgets beside it do take clicks.
  const struct {
    float x, y;
    const char* name;
  } widgets[] = {{268, 16, "Undo"}, {972, 16, "Quit"}, {52, 16, "ModeGarment"}, {150, 100, "Modifiers"}};
  for (const auto& w : widgets) {
    Voxadel::IGrob* hit = wmGUI->HitTest(w.x, w.y);
    EXPECT_EQ(hit != nullptr ? NameOf(hit) : "<none>", w.name);
  }
}

// Drawn by the GUI onto black: nothing over the main view (the viewport clears and draws it), the
// widgets beside it, and the alert over it once open.
TEST_F(AppPanelsTest, TheGUIDrawsNothingOverTheMainViewUntilTheAlertOpens) {
  LoadPanels();
  auto isBlack = [](const Render::CFrameImage& frame, int x, int y) {
    const std::uint8_t* p = frame.Pixel(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  DrawFrame();
  Render::CFrameImage frame = ReadFrame("AppPanels.png");
  std::vector<std::string> drawn;
  for (int x = int(kMainView.x); x < int(kMainView.x + kMainView.width); x += 8) {
    for (int y = int(kMainView.y); y < int(kMainView.y + kMainView.height); y += 8) {
      if (!isBlack(frame, x, y)) drawn.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  }
  EXPECT_TRUE(drawn.empty()) << drawn.size() << " points, the first at " << drawn.front();
  for (const auto& [x, y] : {std::pair{6, 3}, {222, 3}, {322, 3}, {926, 3}, {150, 100}}) {
    EXPECT_FALSE(isBlack(frame, x, y)) << x << "," << y;
  }
  ASSERT_TRUE(Mirevo::App::ShowAlert("Shown"));
  DrawFrame();
  frame = ReadFrame("AppPanelsAlert.png");
  EXPECT_FALSE(isBlack(frame, 352 + 4, 309 + 4)) << "the alert's ground";
}

// ---- Messages into commands ----

// Clicked through the window: each button runs the command of its name, the mode group the one of
// its chosen item (without a running application, a mode command fails into the alert).
TEST_F(AppPanelsTest, ClicksOnTheWidgetsRunTheCommandsTheirNamesName) {
  LoadPanels();
  QuitCounter quit(Config());
  struct Row {
    const char* what;
    Long x, y;
    int undos, redos, quits;
    bool alert;
  };
  const Row rows[] = {
      {"Undo", 268, 16, 1, 0, 0, false},
      {"Redo", 368, 16, 1, 1, 0, false},
      {"Quit", 972, 16, 1, 1, 1, false},
      {"the empty modifier list", 150, 100, 1, 1, 1, false},
      {"the main view", 600, 400, 1, 1, 1, false},
      {"Make-up", 152, 16, 1, 1, 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Click(row.x, row.y);
    EXPECT_EQ(actions->undos, row.undos);
    EXPECT_EQ(actions->redos, row.redos);
    EXPECT_EQ(quit.kelm->quits, row.quits);
    EXPECT_EQ(Mirevo::App::IsAlertOpen(), row.alert);
  }
  EXPECT_EQ(Value<std::string>(AlertWidget(), "AlertWindowData.sAlertText"), "The application is not running.");
}

// Messages straight to the manager, as the GUI sends them: by the sender's name, a group by its
// chosen item's, a list by its own; names no command has do nothing.
TEST_F(AppPanelsTest, TheManagerRunsTheCommandTheSendersNameNames) {
  QuitCounter quit(Config());
  AutoPtr<Voxadel::IGrob> panel = LoadUnder("Commands", R"(
<Grob class="Wexel::CPanelContainer" name="Commands">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Wexel::CEventProcessor"/>
  <Object n="soManager" class="Mirevo::App::CAppPanelManager"/>
  <Sub>
    <Grob name="Undo"><Use component="GUIGrob.GrobComponent.qxx"/></Grob>
    <Grob name="Redo"><Use component="GUIGrob.GrobComponent.qxx"/></Grob>
    <Grob name="Quit"><Use component="GUIGrob.GrobComponent.qxx"/></Grob>
    <Grob name="Rewind"><Use component="GUIGrob.GrobComponent.qxx"/></Grob>
    <Grob name="Group"><Use component="GUIGrob.GrobComponent.qxx"/><P n="SelectionData.iSelectedItemID" t="i" v="0"/></Grob>
  </Sub>
</Grob>)");
  ASSERT_NE(panel, nullptr);
  auto id = [&](const char* name) { return static_cast<Long>(Named(panel, name)->GetInstanceID()); };
  struct Row {
    const char* what;
    const char* message;
    const char* sender;
    const char* selected;  // written into the group first, when set
    int undos, redos, quits;
  };
  const Row rows[] = {
      {"a button's release", "ButtonUp", "Undo", nullptr, 1, 0, 0},
      {"another button's", "ButtonUp", "Redo", nullptr, 1, 1, 0},
      {"a list named as a command", "SelectionChanged", "Quit", nullptr, 1, 1, 1},
      {"a name no command has", "ButtonUp", "Rewind", nullptr, 1, 1, 1},
      {"a group names its chosen item", "SelectionChanged", "Group", "Undo", 2, 1, 1},
      {"a group's item of no command", "SelectionChanged", "Group", "Rewind", 2, 1, 1},
      {"an emptied group", "SelectionChanged", "Group", "", 2, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.selected != nullptr) {
      const Long item = *row.selected != '\0' ? id(row.selected) : -1;
      Named(panel, "Group")->SetProperty("SelectionData.iSelectedItemID", item);
    }
    panel->Invoke(row.message, id(row.sender));
    EXPECT_EQ(actions->undos, row.undos);
    EXPECT_EQ(actions->redos, row.redos);
    EXPECT_EQ(quit.kelm->quits, row.quits);
  }
  panel->Invoke("ButtonUp", 999999);  // a sender the grob manager does not know
  EXPECT_EQ(actions->undos + actions->redos + quit.kelm->quits, 4);
  EXPECT_TRUE(Mirevo::App::RunAppCommand("Undo"));
  EXPECT_FALSE(Mirevo::App::RunAppCommand("Rewind"));
  EXPECT_FALSE(Mirevo::App::RunAppCommand(""));
  Destroy(panel);
}

// ---- A failing command ----

// Its description shows in the alert, which holds the mouse until its OK closes it; nothing else
// changed, and the commands run again afterwards.
TEST_F(AppPanelsTest, AFailingCommandShowsItsDescriptionInTheModalAlertAndChangesNothingElse) {
  LoadPanels();
  actions->failUndo = true;
  Click(268, 16);  // Undo
  EXPECT_TRUE(Mirevo::App::IsAlertOpen());
  EXPECT_EQ(Value<std::string>(AlertWidget(), "AlertWindowData.sAlertText"), "Nothing here can be undone.");
  EXPECT_TRUE(GUICaptures());
  EXPECT_EQ(actions->undos, 0);
  EXPECT_EQ(actions->redos, 0);
  EXPECT_EQ(ScreenPanels().size(), 5u);
  for (const char* name : CAppPanels::kPanelNames) EXPECT_TRUE(panels.IsShown(name)) << name;

  Click(368, 16);  // Redo, while the alert holds the mouse
  EXPECT_EQ(actions->redos, 0);
  Click(352 + 48 + 48, 309 + 104 + 15);  // the alert's OK
  EXPECT_FALSE(Mirevo::App::IsAlertOpen());
  EXPECT_FALSE(GUICaptures());

  actions->failUndo = false;
  Click(268, 16);
  EXPECT_EQ(actions->undos, 1);
  // Without an action manager the command fails the same way.
  Config().RemoveProperty("Mirevo.ActionManager");
  Click(368, 16);
  EXPECT_EQ(Value<std::string>(AlertWidget(), "AlertWindowData.sAlertText"),
            "No action manager is published as \"Mirevo.ActionManager\".");
  EXPECT_TRUE(Mirevo::App::IsAlertOpen());
}

// Without the alert on screen there is no one to show: the failure is logged and goes no further.
TEST_F(AppPanelsTest, WithoutTheAlertAFailingCommandStillReturns) {
  actions->failUndo = true;
  EXPECT_FALSE(Mirevo::App::ShowAlert("anything"));
  EXPECT_EQ(ErrorOf([&] { EXPECT_TRUE(Mirevo::App::RunAppCommand("Undo")); }), "<no error>");
  EXPECT_FALSE(Mirevo::App::IsAlertOpen());
}

// ---- The console command ----

TEST_F(AppPanelsTest, TheConsoleCommandIsRegisteredShowsTheConsoleAndIsUnregistered) {
  const char* key = Mirevo::App::kShowConsoleKey;
  EXPECT_FALSE(Config().ExistProperty(key));
  Mirevo::App::RegisterConsoleCommands();
  Mirevo::App::RegisterConsoleCommands();  // once is enough
  ASSERT_TRUE(Config().ExistProperty(key));

  auto* console = static_cast<Core::CControlCenter*>(As<ICommand>(Config().GetProperty("ExecLine").GetInterface(ICommand::iid)));
  ASSERT_NE(console, nullptr);
  ASSERT_EQ(console->GetImplID(), Core::CControlCenter::implID);
  console->GetWindow().Hide();
  console->Exec("ExecLine Mirevo.App.ShowConsole");
  EXPECT_TRUE(console->GetWindow().IsVisible());

  Mirevo::App::UnregisterConsoleCommands();
  EXPECT_FALSE(Config().ExistProperty(key));
  Mirevo::App::UnregisterConsoleCommands();  // nothing left
}
