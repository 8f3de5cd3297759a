// The application process over the real GUI: start-up inside a root's Init (the action manager's
// facade over the real engine and shipped image, the GUI process, the shipped app panels, the
// application process and the main views' viewports, on a real process manager), the two modes, and
// the teardown that the root's "ShutDownApp" asks for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "IScript.h"
#include "Kelm/BaseKelmProcess.h"
#include "Mirevo/IActionManager.h"
#include "Mirevo/IToolsKernel.h"
#include "RoutingTestSupport.h"
#include "SchedulingKelm.h"
#include "application/Application.h"
#include "commands/AppCommands.h"
#include "history/HistoryCalls.h"
#include "panels/AppPanels.h"
#include "tests/SimpleMeshesTestSupport.h"

namespace {

using namespace Varnoth;
using namespace WexelTesting;
using Mirevo::App::CApplication;
using EAppMode = Mirevo::App::CApplication::EAppMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr const char* kActionManagerKey = "Mirevo.ActionManager";
constexpr const char* kToolsKernelKey = "Mirevo.Tools.mirevoToolsKernel";

// The root process as the application sees it: "Mirevo.rootProcess", with the slot "ShutDownApp".
class CRootStandIn : public Kelm::CBaseKelmProcess {
public:
  CRootStandIn() : m_slot(CreateNotifySlot("ShutDownApp")) {}
  const char* GetName() override { return "RootStandIn"; }
  void ShutDownApp() { NotifyListeners(m_slot, nullptr); }
  bool IsHeardBy(Core::INotifyListener* listener) {
    ULong handle = 0;
    return IsConnected("ShutDownApp", listener, handle);
  }

private:
  ULong m_slot;
};

// Tells when it is let go.
class CAction : public CObject<CBaseObject, Mirevo::IAction> {
public:
  explicit CAction(bool& alive) : m_alive(alive) { m_alive = true; }
  ~CAction() override { m_alive = false; }
  const char* GetName() override { return "Action"; }
  bool Undo() override { return true; }
  bool Redo() override { return true; }

private:
  bool& m_alive;
};

// The viewport asks for a tools kernel when it is made; this one has no tools and shows no cursor.
class CQuietToolsKernel : public CObject<CBaseObject, Mirevo::IToolsKernel> {
public:
  const char* GetName() override { return "QuietToolsKernel"; }
  void InitKernel() override {}
  void ShutdownKernel() override {}
  ULong GetNumFactories() override { return 0; }
  ULong GetNumToolInFactory(const char*) override { return 0; }
  ULong GetNumToolInFactoryWithID(const char*, const char*) override { return 0; }
  Mirevo::IToolsFactory* GetToolFactory(const char*) override { return nullptr; }
  const char* GetToolFactoryID(ULong) override { return ""; }
  Mirevo::ITool* GetTool(const char*, ULong) override { return nullptr; }
  Mirevo::ITool* GetToolID(const char*, const char*, ULong) override { return nullptr; }
  Mirevo::ITool* GetToolName(const char*, const char*, const char*) override { return nullptr; }
  void RegisterCursor(const char*, const char*, ULong, ULong) override {}
  void SetCursor(const char*) override {}
  void SetCursor(ULong) override {}
};

class ApplicationTest : public RoutingTest {
protected:
  void SetUp() override {
    RoutingTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(SimpleMeshesTesting::ErrorOf([&] { Prepare(); }), "<no error>");
  }
  void Prepare() {
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
    if (HasFatalFailure()) return;
    kernel.RegisterDirectory(PRODUCT_DIR);  // the root's facades and this plug-in
    Config().AddPropertyObject(kToolsKernelKey, static_cast<Mirevo::IToolsKernel*>(toolsKernel.Get()));
    // The application's window layer is the scheduler; the GUI hears the input on it too.
    Config().RemoveProperty("Kelm.kelm");
    Config().AddPropertyObject("Kelm.kelm", static_cast<Core::INotifier*>(scheduler.Get()));
    StartEngine();
    if (HasFatalFailure()) return;
    Config().AddPropertyObject("Mirevo.rootProcess", static_cast<Kelm::IKelmProcess*>(root.Get()));
    scheduler->onAdd = [this] { facadeAtEachAdd.push_back(Config().ExistProperty(kActionManagerKey)); };
  }
  void StartEngine() {
    engine = kernel.CreateObject(2000);
    ASSERT_NE(engine.Get(), nullptr);
    // Not strict: the application is built here by the test, not by the image's class side.
    const auto* errors = engine->LoadImage("Dat/Scripts/App/Tessamor.image.xml", "Dat/Scripts/App/", "Stubs.xml", 0);
    for (const auto& error : *errors) ADD_FAILURE() << error.file << ":" << error.line << ": " << error.text;
    ASSERT_TRUE(errors->empty());
    Config().AddPropertyObject("Script.script", engine.Get());
  }
  // As the program ends: the processes shut down (the root's "ShutDownApp" among them), then let go.
  void TearDown() override {
    if (app != nullptr && CApplication::Current() == app.Get()) root->ShutDownApp();
    app = nullptr;
    scheduler->ShutdownAll();
    for (const char* key : {"Mirevo.rootProcess", kActionManagerKey, "Script.script", kToolsKernelKey}) {
      if (Config().ExistProperty(key)) Config().RemoveProperty(key);
    }
    engine = nullptr;
    if (Config().ExistProperty("Kelm.kelm")) Config().RemoveProperty("Kelm.kelm");
    Config().AddPropertyObject("Kelm.kelm", static_cast<Core::INotifier*>(kelm.Get()));
    RoutingTest::TearDown();
  }

  // Built by class id, as the script's class side builds it, and started.
  void StartApplication() {
    AutoPtr<ICommon> made = kernel.CreateObject(CApplication::implID);
    app = static_cast<CApplication*>(static_cast<Kelm::IKelmProcess*>(made->GetInterface(Kelm::IKelmProcess::iid)));
    ASSERT_NE(app.Get(), nullptr);
    app->StartUp();
  }

  bool IsShown(const char* panel) {
    Voxadel::IGrob* grob = Find(panel);
    bool visible = false;
    return grob != nullptr && grob->GetProperty("LocalState.bVisible", visible) && visible;
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const char* panel : {"TopBar", "ModifierList", "GarmentView", "MakeUpView"}) {
      if (IsShown(panel)) shown.emplace_back(panel);
    }
    return shown;
  }
  // An action recorded with the published action manager, which keeps the only reference.
  void RecordAction(bool& alive) {
    auto* manager = static_cast<Mirevo::IActionManager*>(
        Config().GetPropertyObject(kActionManagerKey)->GetInterface(Mirevo::IActionManager::iid));
    Mirevo::IAction* action = new CAction(alive);
    manager->AddAction(action);
    action->Release();
  }

  AutoPtr<CQuietToolsKernel> toolsKernel = Make<CQuietToolsKernel>();
  AutoPtr<AppTesting::CSchedulingKelm> scheduler = Make<AppTesting::CSchedulingKelm>();
  AutoPtr<CRootStandIn> root = Make<CRootStandIn>();
  AutoPtr<IScript> engine;
  AutoPtr<CApplication> app;
  std::vector<bool> facadeAtEachAdd;
};

// ---- Start-up ----

// The facade first, then the GUI process (which brings the window manager the panels go under),
// the application, and the garment view's viewport once it is on screen; the root's "ShutDownApp"
// is heard.
TEST_F(ApplicationTest, StartsUpInOrder) {
  EXPECT_EQ(CApplication::Current(), nullptr);
  StartApplication();
  EXPECT_THAT(scheduler->TakeCalls(), ElementsAre("add CGUIProcess 40", "add CApplication 70", "add CViewport 45"));
  EXPECT_THAT(facadeAtEachAdd, ElementsAre(true, true, true));
  EXPECT_EQ(CApplication::Current(), app.Get());
  EXPECT_NE(Config().GetPropertyObject(kActionManagerKey)->GetInterface(Mirevo::IActionManager::iid), nullptr);
  EXPECT_TRUE(root->IsHeardBy(app.Get()));
  EXPECT_TRUE(Config().ExistProperty(Mirevo::App::kShowConsoleKey));
  EXPECT_EQ(app->GetMode(), EAppMode::Garment);
  EXPECT_THAT(Shown(), ElementsAre("TopBar", "ModifierList", "GarmentView"));
  // The application hosts the views each frame: nothing more to add while nothing changes.
  scheduler->Frame();
  EXPECT_THAT(scheduler->TakeCalls(), IsEmpty());
}

// ---- Modes ----

TEST_F(ApplicationTest, SwitchingModesShowsTheViewsSleepsAndWakesTheirViewportsAndClearsTheHistory) {
  StartApplication();
  scheduler->TakeCalls();
  struct Step {
    EAppMode mode;
    std::vector<std::string> shown;
    std::vector<std::string> calls;
  };
  const Step steps[] = {
      {EAppMode::MakeUp, {"TopBar", "MakeUpView"}, {"sleep CViewport", "add CViewport 45"}},
      {EAppMode::Garment, {"TopBar", "ModifierList", "GarmentView"}, {"wake CViewport", "sleep CViewport"}},
      {EAppMode::MakeUp, {"TopBar", "MakeUpView"}, {"sleep CViewport", "wake CViewport"}},
  };
  for (const Step& step : steps) {
    bool alive = false;
    RecordAction(alive);
    ASSERT_TRUE(Mirevo::App::CanUndo());
    app->ShowMode(step.mode);
    EXPECT_EQ(app->GetMode(), step.mode);
    EXPECT_EQ(Shown(), step.shown);
    EXPECT_THAT(scheduler->TakeCalls(), UnorderedElementsAre(step.calls[0], step.calls[1]));
    EXPECT_FALSE(Mirevo::App::CanUndo()) << "the history is cleared";
    EXPECT_FALSE(alive) << "and its actions let go";
  }
}

// While the alert is open the main view takes no clicks: it sleeps from the next frame on.
TEST_F(ApplicationTest, AnOpenAlertPutsTheMainViewToSleep) {
  StartApplication();
  scheduler->TakeCalls();
  ASSERT_TRUE(Mirevo::App::ShowAlert("Nothing to undo"));
  ASSERT_TRUE(Mirevo::App::IsAlertOpen());
  scheduler->Frame();
  EXPECT_THAT(scheduler->TakeCalls(), ElementsAre("sleep CViewport"));
  scheduler->Frame();
  EXPECT_THAT(scheduler->TakeCalls(), IsEmpty());
}

// ---- Teardown ----

// Heard once, while the GUI still stands: nothing of the application is left behind.
TEST_F(ApplicationTest, ShutDownAppTearsTheApplicationDown) {
  StartApplication();
  bool alive = false;
  RecordAction(alive);
  ICommon* facade = Config().GetPropertyObject(kActionManagerKey);
  facade->AddReference();
  root->ShutDownApp();
  EXPECT_FALSE(alive) << "the history is cleared";
  EXPECT_EQ(Find("GarmentView"), nullptr);
  for (const char* panel : {"TopBar", "ModifierList", "GarmentView", "MakeUpView", "Alert"}) {
    EXPECT_EQ(Find(panel), nullptr) << panel << " is still under the window manager";
  }
  EXPECT_FALSE(Config().ExistProperty(kActionManagerKey));
  EXPECT_EQ(facade->Release(), 0) << "the test held the last reference to the facade";
  EXPECT_FALSE(Config().ExistProperty(Mirevo::App::kShowConsoleKey));
  EXPECT_FALSE(root->IsHeardBy(app.Get()));
  EXPECT_EQ(CApplication::Current(), nullptr);
  // A second notification finds nobody listening; the process itself tears nothing down.
  root->ShutDownApp();
  scheduler->ShutdownAll();
}

}  // namespace
