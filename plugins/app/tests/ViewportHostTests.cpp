// The viewport host: the main views' viewports scheduled and sized from their panels, driven over
// the real window manager, panels and viewport grobs; a viewport inside a viewport container left
// to the GUI.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "RoutingTestSupport.h"
#include "SchedulingKelm.h"
#include "host/ViewportHost.h"
#include "host/ViewportRect.h"
#include "tests/SimpleMeshesTestSupport.h"

namespace {

using namespace Varnoth;
using namespace WexelTesting;
using Mirevo::App::CPanelPlace;
using Mirevo::App::CScreen;
using Mirevo::App::CViewportHost;
using Mirevo::App::CViewportRect;
using Mirevo::App::ComputeViewportRect;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- The rectangle, by hand values ----

struct RectCase {
  const char* what;
  CPanelPlace panel;
  CScreen screen;
  std::optional<CViewportRect> rect;
};

const RectCase kRectCases[] = {
    {"the garment view at 1280 x 1024, unscaled", {300, 32, 724, 736}, {1.0f, 1.0f, 1280, 1024},
     CViewportRect{0.234375f, 0.03125f, 0.565625f, 0.71875f}},
    {"the garment view scaled to a 1280 x 1024 screen", {300, 32, 724, 736}, {1.25f, 1024.0f / 768.0f, 1280, 1024},
     CViewportRect{0.29296875f, 0.0416667f, 0.70703125f, 0.958333f}},
    {"the garment view on its own base size", {300, 32, 724, 736}, {1.0f, 1.0f, 1024, 768},
     CViewportRect{0.29296875f, 0.0416667f, 0.70703125f, 0.958333f}},
    {"the make-up view where the garment view is, a panel at the origin", {0, 0, 512, 384}, {1.0f, 1.0f, 1024, 768},
     CViewportRect{0.0f, 0.0f, 0.5f, 0.5f}},
    {"a window without width has no place for the view", {300, 32, 724, 736}, {1.0f, 1.0f, 0, 768}, std::nullopt},
    {"a window without height has no place for the view", {300, 32, 724, 736}, {1.0f, 1.0f, 1024, 0}, std::nullopt},
};

TEST(ViewportRect, FollowsThePanelTheScaleAndTheWindow) {
  for (const RectCase& c : kRectCases) {
    SCOPED_TRACE(c.what);
    const std::optional<CViewportRect> rect = ComputeViewportRect(c.panel, c.screen);
    ASSERT_EQ(rect.has_value(), c.rect.has_value());
    if (!rect) continue;
    EXPECT_NEAR(rect->left, c.rect->left, 1e-6);
    EXPECT_NEAR(rect->top, c.rect->top, 1e-6);
    EXPECT_NEAR(rect->width, c.rect->width, 1e-6);
    EXPECT_NEAR(rect->height, c.rect->height, 1e-6);
  }
}

// ---- Scenes ----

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

// The garment view's place in base units.
constexpr Place kViewPanel{300, 32, 724, 736};

// What the parent of a viewport grob carries, and the viewport grob itself.
std::string ViewportParentProperties(const Place& place) {
  return "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"" + Floats({place.width}) + "\"/>\n" +
         "  <P n=\"ControlSize.fVScale\" t=\"f\" v=\"" + Floats({place.height}) + "\"/>\n" +
         R"(  <P n="Viewport.p4ClearColor" t="p4" v="0.5 0.6 0.7 1"/>
  <P n="Viewport.Camera.tViewMatrix" t="t" v="1 0 0, 0 1 0, 0 0 1, 0 0 0"/>
  <P n="Viewport.Camera.mProjMatrix" t="m" v="1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 0 1"/>
)";
}
constexpr const char* kViewportGrob = R"(    <Grob class="Mirevo::CViewport" name="View"/>
)";

// A main view's panel: transparent, not selectable, holding the viewport.
std::string MainViewPanel(const std::string& name) {
  Flags flags;
  flags.transparent = true;
  flags.selectable = false;
  return "<Grob class=\"Wexel::CPanelContainer\" name=\"" + name + "\">\n" + GUIBody(kViewPanel, flags, "0 0 0") +
         ViewportParentProperties(kViewPanel) + "  <Sub>\n" + kViewportGrob + "  </Sub>\n</Grob>\n";
}

// A GUI panel whose viewport container holds a viewport.
std::string ContainerPanel() {
  constexpr Place kArea{10, 10, 200, 150};
  return "<Grob class=\"Wexel::CPanelContainer\" name=\"ContainerPanel\">\n" + GUIBody({0, 192, 300, 300}, {}, "0.2 0.2 0.2") +
         "  <Sub>\n<Grob class=\"Wexel::CViewportContainer\" name=\"Area\">\n" + kGUIComponent + GUIState(kArea, {}) +
         ViewportParentProperties(kArea) + "  <Sub>\n" + kViewportGrob + "  </Sub>\n</Grob>\n  </Sub>\n</Grob>\n";
}

// ---- The fixture ----

class ViewportHostTest : public RoutingTest {
public:
  // What the off-screen cases do to a main view's panel.
  void TakeOff(Voxadel::IGrob* panel) { wmContainer->RemoveSubGrob(panel); }
  void PutBack(Voxadel::IGrob* panel) { wmContainer->AddSubGrob(panel); }

protected:
  static constexpr const char* kToolsKernelKey = "Mirevo.Tools.mirevoToolsKernel";

  void SetUp() override {
    RoutingTest::SetUp();
    if (HasFatalFailure()) return;
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
    if (HasFatalFailure()) return;
    Config().AddPropertyObject(kToolsKernelKey, static_cast<Mirevo::IToolsKernel*>(toolsKernel.Get()));
  }
  // The viewports scheduled go with the scheduler, before the grobs and the GUI.
  void TearDown() override {
    host.reset();
    scheduler->ShutdownAll();
    scheduler = nullptr;
    panels.clear();
    if (Config().ExistProperty(kToolsKernelKey)) Config().RemoveProperty(kToolsKernelKey);
    RoutingTest::TearDown();
  }

  Voxadel::IGrob* LoadPanel(const std::string& name, const std::string& text) {
    panels.push_back(LoadUnder(name, text));
    return panels.back();
  }
  Voxadel::IGrob* LoadMainView(const std::string& name = "GarmentView") { return LoadPanel(name, MainViewPanel(name)); }
  static Mirevo::IViewport* ViewportIn(Voxadel::IGrob* panel) {
    return As<Mirevo::IViewport>(FindBelow(panel, "View"));
  }
  static CViewportRect RectOf(Mirevo::IViewport* viewport) {
    CViewportRect rect;
    Math::CPoint2f leftTop{};
    viewport->GetViewportRect(leftTop, rect.width, rect.height);
    rect.left = leftTop.x;
    rect.top = leftTop.y;
    return rect;
  }
  // The screen as the window manager then sees it, after a frame.
  void SetScreen(Long width, Long height, bool scaleToScreen) {
    windowManagerGrob->SetProperty("WindowManagerData.bScaleToScreen", scaleToScreen);
    ResizeScreen(width, height);
    DrawFrame();
  }
  std::vector<std::string> Update(bool dialogOpen = false) {
    host->Update(dialogOpen);
    return scheduler->TakeCalls();
  }

  AutoPtr<CQuietToolsKernel> toolsKernel = Make<CQuietToolsKernel>();
  AutoPtr<AppTesting::CSchedulingKelm> scheduler = Make<AppTesting::CSchedulingKelm>();
  std::unique_ptr<CViewportHost> host = std::make_unique<CViewportHost>(*scheduler);
  std::vector<AutoPtr<Voxadel::IGrob>> panels;
};

void ExpectRect(const CViewportRect& rect, const CViewportRect& expected) {
  EXPECT_NEAR(rect.left, expected.left, 1e-5);
  EXPECT_NEAR(rect.top, expected.top, 1e-5);
  EXPECT_NEAR(rect.width, expected.width, 1e-5);
  EXPECT_NEAR(rect.height, expected.height, 1e-5);
}

// ---- Scheduling and sizing a main view ----

struct ScreenCase {
  const char* what;
  bool scaleToScreen;
  CViewportRect rect;
};

const ScreenCase kScreenCases[] = {
    {"unscaled", false, {0.234375f, 0.03125f, 0.565625f, 0.71875f}},
    {"scaled to the screen", true, {0.29296875f, 0.0416667f, 0.70703125f, 0.958333f}},
};

// On screen it is added once, between the application and the GUI, and placed over its panel.
TEST_F(ViewportHostTest, AMainViewOnScreenIsAddedOnceAndSizedByItsPanel) {
  Mirevo::IViewport* viewport = ViewportIn(LoadMainView());
  ASSERT_NE(viewport, nullptr);
  for (const ScreenCase& c : kScreenCases) {
    SCOPED_TRACE(c.what);
    SetScreen(1280, 1024, c.scaleToScreen);
    Update();
    ExpectRect(RectOf(viewport), c.rect);
  }
  EXPECT_THAT(scheduler->TakeCalls(), IsEmpty()) << "added by the first pass only";
}

TEST_F(ViewportHostTest, TheFirstPassAddsTheMainViewAt45) {
  LoadMainView();
  EXPECT_THAT(Update(), ElementsAre("add CViewport 45"));
  EXPECT_THAT(Update(), IsEmpty());
}

// ---- Off screen ----

struct OffScreenCase {
  const char* what;
  std::function<void(ViewportHostTest&, Voxadel::IGrob* panel)> hide, show;
  bool dialogOpen;
};

void SetVisible(Voxadel::IGrob* grob, bool visible) { grob->SetProperty("LocalState.bVisible", visible); }

const OffScreenCase kOffScreenCases[] = {
    {"a hidden panel", [](ViewportHostTest&, Voxadel::IGrob* panel) { SetVisible(panel, false); },
     [](ViewportHostTest&, Voxadel::IGrob* panel) { SetVisible(panel, true); }, false},
    {"a panel taken off the window manager",
     [](ViewportHostTest& test, Voxadel::IGrob* panel) { test.TakeOff(panel); },
     [](ViewportHostTest& test, Voxadel::IGrob* panel) { test.PutBack(panel); }, false},
    {"an open modal dialog", [](ViewportHostTest&, Voxadel::IGrob*) {}, [](ViewportHostTest&, Voxadel::IGrob*) {}, true},
};

// Off screen it sleeps, once; shown again it wakes, once; a view that was never on screen is never added.
TEST_F(ViewportHostTest, AMainViewOffScreenSleepsAndWakesWhenShownAgain) {
  for (const OffScreenCase& c : kOffScreenCases) {
    SCOPED_TRACE(c.what);
    Voxadel::IGrob* panel = LoadMainView();
    c.hide(*this, panel);
    EXPECT_THAT(Update(c.dialogOpen), IsEmpty()) << "never added while off screen";
    c.show(*this, panel);
    EXPECT_THAT(Update(), ElementsAre("add CViewport 45"));
    c.hide(*this, panel);
    EXPECT_THAT(Update(c.dialogOpen), ElementsAre("sleep CViewport"));
    EXPECT_THAT(Update(c.dialogOpen), IsEmpty());
    c.show(*this, panel);
    EXPECT_THAT(Update(), ElementsAre("wake CViewport"));
    EXPECT_THAT(Update(), IsEmpty());
    // Put away for good: the next case has a viewport of its own.
    SetVisible(panel, false);
    Update();
  }
}

// A drag handle moves its panel by writing the panel's position; the next pass moves the view with it.
TEST_F(ViewportHostTest, APanelDraggedByItsHandleIsFollowedTheNextPass) {
  Voxadel::IGrob* panel = LoadMainView();
  Mirevo::IViewport* viewport = ViewportIn(panel);
  Update();
  const CViewportRect before = RectOf(viewport);
  panel->SetProperty("p3Position", Math::CPoint3f{200, 72, 0});
  EXPECT_EQ(RectOf(viewport), before) << "not before the next pass";
  Update();
  ExpectRect(RectOf(viewport), {200.0f / 1024, 72.0f / 768, 724.0f / 1024, 736.0f / 768});
}

// ---- What the host leaves alone ----

// The GUI draws and feeds it: as a process its drawing would clear the whole window.
TEST_F(ViewportHostTest, AViewportInAViewportContainerIsNeverAddedSleptWokenOrSized) {
  Voxadel::IGrob* panel = LoadPanel("ContainerPanel", ContainerPanel());
  Mirevo::IViewport* viewport = ViewportIn(panel);
  ASSERT_NE(viewport, nullptr);
  const CViewportRect before = RectOf(viewport);
  EXPECT_THAT(Update(), IsEmpty());
  SetVisible(panel, false);
  EXPECT_THAT(Update(), IsEmpty());
  EXPECT_THAT(Update(true), IsEmpty());
  SetVisible(panel, true);
  SetScreen(1280, 1024, true);
  EXPECT_THAT(Update(), IsEmpty());
  EXPECT_EQ(RectOf(viewport), before);
}

// A key gone from the configuration (its viewport too, or taken over) is passed by; the next is hosted.
TEST_F(ViewportHostTest, AMissingKeyIsSkipped) {
  LoadMainView("GarmentView");
  LoadMainView("MakeUpView");
  const Long count = Config().GetPropertyInt32("Mirevo.Viewports.iNumViewports");
  Config().RemoveProperty(("Mirevo.Viewports.IViewport" + std::to_string(count - 2)).c_str());
  EXPECT_THAT(Update(), ElementsAre("add CViewport 45"));
  Mirevo::IViewport* hosted = ViewportIn(Find("MakeUpView"));
  ExpectRect(RectOf(hosted), {300.0f / 1024, 32.0f / 768, 724.0f / 1024, 736.0f / 768});
}

}  // namespace
