// The viewport host: the main views' viewports scheduled and sized from their panels, driven over
// the real window manager, panels and viewport grobs; a viewport inside a viewport container left
// to the GUI.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Mirevo/IToolsKernel.h"
#include "tests/grob/QuietToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/IViewportEventListener.h"
#include "PlacedViewport.h"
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

using ViewportTesting::CQuietToolsKernel;

// The garment view's place in base units, and a drag handle's place within it.
constexpr Place kViewPanel{300, 32, 724, 736};
constexpr Place kHandle{0, 0, 40, 16};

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

// The garment view's panel with a drag handle over the view's top left corner, its viewport of
// `viewportClass`. It takes clicks, as a panel that is dragged must.
std::string DraggableMainViewPanel(const std::string& viewportClass) {
  Flags flags;
  flags.transparent = true;
  return "<Grob class=\"Wexel::CPanelContainer\" name=\"GarmentView\">\n" + GUIBody(kViewPanel, flags, "0 0 0") +
         ViewportParentProperties(kViewPanel) + "  <Sub>\n<Grob name=\"Handle\">\n" + GUIBody(kHandle, {}, "0.6 0.6 0.6") +
         "  <Object n=\"soEventProcessor\" class=\"Wexel::CMoveEventProcessor\"/>\n</Grob>\n" +
         "    <Grob class=\"" + viewportClass + "\" name=\"View\"/>\n  </Sub>\n</Grob>\n";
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

// Writes down the names of the 3D events its viewport hands it.
class CHeardEvents : public CObject<CBaseObject, Mirevo::IViewportEventListener> {
public:
  const char* GetName() override { return "HeardEvents"; }
  void RegisterEvent(Long, const char*) override {}
  bool ProcessEvent(Mirevo::ViewportEvent3D* event) override {
    heard.push_back(event->eventType);
    return true;
  }
  void AddEventListener(Mirevo::IViewportEventListener*) override {}
  void RemoveEventListener(Mirevo::IViewportEventListener*) override {}

  std::vector<std::string> heard;
};

// The view under the handle hears the window's mouse too; were it at the GUI's priority, which of the
// two is called first would follow their addresses. The viewport is placed on either side of the GUI
// event manager.
class ViewportHostDrag : public ViewportHostTest, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override {
    setenv("VIEWPORT_PANEL_PLACED", GetParam(), 1);
    ViewportHostTest::SetUp();
    if (HasFatalFailure()) return;
    Core::RegisterClass<Mirevo::PanelTesting::CPlacedViewport>(kernel);
  }
  void TearDown() override {
    ViewportHostTest::TearDown();
    unsetenv("VIEWPORT_PANEL_PLACED");
  }
};

// Pressed, moved in steps and let go as a user drags it: the handle holds the mouse from the press
// to the release, the panel follows every step, the view under it hears nothing of the drag, and
// the next pass moves the view with its panel.
TEST_P(ViewportHostDrag, APanelDraggedByItsHandleIsFollowedTheNextPass) {
  Voxadel::IGrob* panel = LoadPanel("GarmentView", DraggableMainViewPanel(Mirevo::PanelTesting::CPlacedViewport::className));
  Mirevo::IViewport* viewport = ViewportIn(panel);
  ASSERT_NE(viewport, nullptr);
  Update();  // added: the viewport listens to the window's mouse from now on
  auto* placed = dynamic_cast<Mirevo::CViewport*>(FindBelow(panel, "View"));
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(Mirevo::PanelTesting::CPlacedViewport::PlacedAboveTheGUI(placed), std::string(GetParam()) == "above");
  AutoPtr<CHeardEvents> view = Make<CHeardEvents>();
  As<Mirevo::IViewportEventListener>(FindBelow(panel, "View"))->AddEventListener(view.Get());
  const CViewportRect before = RectOf(viewport);

  constexpr Long kHandleX = 320, kHandleY = 40;  // on the handle, inside the view's rectangle
  MoveTo(kHandleX, kHandleY);
  view->heard.clear();
  SendMouse(Mouse::eLButtonDown, kHandleX, kHandleY);
  EXPECT_TRUE(EventManagerCaptures()) << "the handle holds the mouse";
  Math::CPoint3f position{};
  for (Long step = 1; step <= 4; ++step) {
    MoveTo(kHandleX - 25 * step, kHandleY + 10 * step);
    ASSERT_TRUE(panel->GetProperty("p3Position", position));
    EXPECT_EQ(position, (Math::CPoint3f{300.0f - 25 * step, 32.0f + 10 * step, 0})) << "step " << step;
  }
  SendMouse(Mouse::eLButtonUp, kHandleX - 100, kHandleY + 40);
  EXPECT_FALSE(EventManagerCaptures()) << "the release lets the mouse go";
  EXPECT_THAT(view->heard, IsEmpty()) << "the view under the handle hears nothing of the drag";

  EXPECT_EQ(RectOf(viewport), before) << "not before the next pass";
  Update();
  ExpectRect(RectOf(viewport), {200.0f / 1024, 72.0f / 768, 724.0f / 1024, 736.0f / 768});
}

INSTANTIATE_TEST_SUITE_P(ListenerPlaces, ViewportHostDrag, ::testing::Values("above", "below"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("Viewport") + (std::string(info.param) == "above" ? "Above" : "Below") + "TheGUI";
                         });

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
