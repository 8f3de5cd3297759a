// The viewport panel's push button and its drag handle, in a panel under a window manager as the
// GUI's own buttons are tested: what a press, a release, a double click and the hover tell the
// panel and the window manager, in which order; what a program may write; the look each state
// shows; how far the handle drags its panel. Then the shipped viewport panel under the shipped
// window manager, driven through the window layer, and the viewport-side smoke test of every
// shipped grob file.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ButtonFixtures.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "panels/LimitedMoveEventProcessor.h"
#include "tests/SimpleMeshesTestSupport.h"

using namespace WexelTesting;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Mouse = Kelm::CMouseMsgNotificationInfo;

namespace {

// The button base is registered by no library: a grob names it through this class of the tests.
class CFixtureButton : public Mirevo::CBaseButtonEventProcessor {
public:
  static constexpr ULong implID = 9758820;
  static constexpr const char* category = "None";
  static constexpr const char* className = "ViewportTesting::CFixtureButton";
};

const char* const kFixtureButton = CFixtureButton::className;
const char* const kHandle = Mirevo::CLimitedMoveEventProcessor::className;

// What a press inside the button asks and tells, in order; its "HideToolTip" is the window
// manager's "HideTooltip" by the first eight characters, so it arrives there.
const Lines kPress = {"SetFocusMsg", "CaptureMouse", "ButtonDown", "OnPressed", "HideTooltip"};
const Lines kClickEnd = {"ReleaseMouse", "ButtonUp", "OnReleased"};

}  // namespace

// The GUI's button fixture with the viewport library's classes and the fixture button.
class PanelButtonTest : public ButtonTest {
protected:
  void SetUp() override {
    ButtonTest::SetUp();
    if (HasFatalFailure()) return;
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
    Core::RegisterClass<CFixtureButton>(kernel);
  }

  Math::CPoint3f PanelPosition() { return Value<Math::CPoint3f>(panel, "p3Position"); }
};

// ---- The push button ----

namespace {

struct InputCase {
  const char* what;
  std::string properties;
  Lines steps;
  Lines heard;
};

const char* const kUsesDoubleClick = "  <P n=\"LocalState.bUseDblClick\" t=\"b\" v=\"true\"/>\n";

const InputCase kInputCases[] = {
    {"a click: pressed inside, released inside",
     "",
     {"in", "down", "read ButtonData.bPressed", "up", "read ButtonData.bPressed"},
     Join({kPress, {"ButtonData.bPressed true"}, kClickEnd, {"ButtonData.bPressed false"}})},
    {"a release after the mouse left clears the pressed state, releases the capture, and clicks nothing",
     "",
     {"in", "down", "out", "up", "read ButtonData.bPressed"},
     Join({kPress, {"ReleaseMouse", "ButtonData.bPressed false"}})},
    {"a press with the mouse outside does nothing", "", {"down", "read ButtonData.bPressed", "up"}, {"ButtonData.bPressed false"}},
    {"a second press while held does nothing", "", {"in", "down", "down"}, kPress},
    {"a release without a press does nothing", "", {"in", "up"}, {}},
    {"a double click without double clicks: a press and a release", "", {"in", "dclick"}, Join({kPress, kClickEnd})},
    {"a double click with double clicks, whatever the state",
     kUsesDoubleClick,
     {"dclick", "in", "down", "dclick", "read ButtonData.bPressed"},
     Join({{"DblClicked", "OnDoubleClicked"}, kPress, {"DblClicked", "OnDoubleClicked", "ButtonData.bPressed true"}})},
    {"\"ButtonData.bPressed\" written from outside is set back at once",
     "",
     {"write ButtonData.bPressed true", "read ButtonData.bPressed"},
     {"ButtonData.bPressed false"}},
    {"a held button keeps its state against a write",
     "",
     {"in", "down", "write ButtonData.bPressed false", "read ButtonData.bPressed"},
     Join({kPress, {"ButtonData.bPressed true"}})},
};

}  // namespace

TEST_F(PanelButtonTest, TheButtonBaseTellsThePanelAndTheWindowManagerInOrder) {
  for (const InputCase& c : kInputCases) {
    SCOPED_TRACE(c.what);
    LoadPanel({kFixtureButton, c.properties});
    ASSERT_FALSE(HasFatalFailure());
    Run(c.steps);
    EXPECT_THAT(Heard(), ElementsAreArray(c.heard));
    Unload();
  }
}

// Through the window: the window manager's behaviour brings the mouse to the button and holds the
// capture for it while it is held.
TEST_F(PanelButtonTest, ThroughTheWindowAPressOutsideDoesNothingAndAReleaseOutsideClicksNothing) {
  LoadPanel({kFixtureButton}, WindowManagerKind::eRouting);
  ASSERT_FALSE(HasFatalFailure());
  // The button lies at (120, 130) to (160, 160).
  SendMouse(Mouse::eMouseMove, 300, 250);
  SendMouse(Mouse::eLButtonDown, 300, 250);
  SendMouse(Mouse::eLButtonUp, 300, 250);
  Run({"read ButtonData.bPressed"});
  EXPECT_THAT(Heard(), ElementsAre("ButtonData.bPressed false"));
  heard.clear();

  SendMouse(Mouse::eMouseMove, 130, 140);
  SendMouse(Mouse::eLButtonDown, 130, 140);
  EXPECT_TRUE(EventManagerCaptures());
  SendMouse(Mouse::eMouseMove, 600, 500);
  SendMouse(Mouse::eLButtonUp, 600, 500);
  Run({"read ButtonData.bPressed"});
  EXPECT_THAT(Heard(), ElementsAreArray(Join({kPress, {"ReleaseMouse", "ButtonData.bPressed false"}})));
  EXPECT_FALSE(EventManagerCaptures());
}

namespace {

struct LookCase {
  Lines steps;  // then "paint" shows the look
  const char* representation;
  const char* activeName;
};

const LookCase kLookCases[] = {
    {{}, "Representations.soDefaultRepresentation", "RepresentationNormal"},
    {{"in"}, "Representations.soSelectedRepresentation", "RepresentationNormalOver"},
    {{"in", "down"}, "Representations.soSelectedPressedRepresentation", "RepresentationDownOver"},
    {{"in", "down", "out"}, "Representations.soDefaultPressedRepresentation", "RepresentationDown"},
    {{"in", "down", "write LocalState.bDisabled true"}, "Representations.soDisabledRepresentation",
     "RepresentationDisabled"},
    {{"write LocalState.bDisabled true", "write LocalState.bDisabled false"}, "Representations.soDefaultRepresentation",
     "RepresentationNormal"},
};

std::string Describe(const Lines& steps) {
  std::string text;
  for (const std::string& step : steps) text += (text.empty() ? "" : ", ") + step;
  return text.empty() ? "(nothing)" : text;
}

}  // namespace

TEST_F(PanelButtonTest, ThePaintPicksTheLookByHeldOverAndDisabled) {
  for (Looks looks : {Looks::eRepresentation, Looks::eControlForms}) {
    for (const LookCase& c : kLookCases) {
      SCOPED_TRACE(std::string(looks == Looks::eRepresentation ? "linking " : "naming ") + c.representation + " after " +
                   Describe(c.steps));
      LoadPanel({kFixtureButton, "", looks});
      ASSERT_FALSE(HasFatalFailure());
      Run(c.steps);
      Run({"paint"});
      if (looks == Looks::eRepresentation) {
        ICommon* shown = button->GetConnectedObject("soRepresentation");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown, button->GetConnectedObject(c.representation));
      } else {
        EXPECT_EQ(Value<std::string>(button, "sRepresentationActive"), c.activeName);
      }
      Unload();
    }
  }
}

// A button with a label passes each paint on to it, whether or not its own look changed.
TEST_F(PanelButtonTest, ThePaintReachesTheButtonsSubGrobs) {
  LoadPanel({kFixtureButton});
  ASSERT_FALSE(HasFatalFailure());
  AutoPtr<Voxadel::IGrob> labelled = LoadUnder("Labelled", R"(<Grob class="Wexel::CPanelContainer" name="Labelled">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="ViewportTesting::CFixtureButton"/>
  <Sub><Grob name="Label"/></Sub>
</Grob>
)");
  ASSERT_NE(labelled, nullptr);
  std::vector<HeardMessage> paints;
  Child(labelled, 0)->AddProcessor(Make<CRecorder>(paints, std::vector<std::string>{"PaintMsg"}));
  labelled->Invoke("PaintMsg", 0);
  labelled->Invoke("PaintMsg", 0);
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_EQ(paints[1].parameter, static_cast<Long>(labelled->GetInstanceID()));
}

// ---- The drag handle ----

namespace {

// A drag start reaches what is attached to "geStartMove" (a name the grob takes for the widget
// base's "geStartModal", which the handle keeps).
const Lines kStart = {"OnStartMove", "SetFocusMsg", "CaptureMouse"};
const Lines kEnd = {"OnEndMove", "ReleaseMouse"};

std::string Limits(const char* xMin, const char* xMax, const char* yMin, const char* yMax, bool active) {
  return std::string("  <P n=\"Limits.XMin\" t=\"f\" v=\"") + xMin + "\"/><P n=\"Limits.XMax\" t=\"f\" v=\"" + xMax +
         "\"/>\n  <P n=\"Limits.YMin\" t=\"f\" v=\"" + yMin + "\"/><P n=\"Limits.YMax\" t=\"f\" v=\"" + yMax +
         "\"/>\n  <P n=\"Limits.bActiveLimits\" t=\"b\" v=\"" + Bool(active) + "\"/>\n";
}

struct DragCase {
  const char* what;
  std::string limits;
  Lines steps;
  Lines heard;
  Math::CPoint3f panelPosition;  // from (100, 100, 0)
};

const DragCase kDragCases[] = {
    {"without active limits the panel follows every move",
     Limits("90", "110", "90", "110", false),
     {"in", "down", "read ButtonData.bPressed", "move 30 -40", "move 1 1", "up", "read ButtonData.bPressed"},
     Join({kStart, {"ButtonData.bPressed true", "OnMoving", "OnMoving"}, kEnd, {"ButtonData.bPressed false"}}),
     {131, 61, 0}},
    {"a step that would pass x max by one pixel leaves the panel where it was",
     Limits("90", "110", "90", "110", true),
     {"in", "down", "move 11 0", "move 10 0", "move 1 0", "up"},
     Join({kStart, {"OnMoving", "OnMoving", "OnMoving"}, kEnd}),
     {110, 100, 0}},
    {"a step leaving the range in y is dropped whole, its x part too",
     Limits("90", "110", "90", "110", true),
     {"in", "down", "move 5 -11", "move -10 -10", "up"},
     Join({kStart, {"OnMoving", "OnMoving"}, kEnd}),
     {90, 90, 0}},
    {"the handle drags with the mouse off it, until the release", Limits("0", "200", "0", "200", true),
     {"in", "down", "out", "move 4 4", "up", "move 1 1"}, Join({kStart, {"OnMoving"}, kEnd}), {104, 104, 0}},
    {"a press outside starts no drag", Limits("0", "200", "0", "200", true), {"down", "move 2 0", "up"}, {}, {100, 100, 0}},
};

}  // namespace

TEST_F(PanelButtonTest, TheHandleDragsItsPanelWithinItsLimits) {
  for (const DragCase& c : kDragCases) {
    SCOPED_TRACE(c.what);
    LoadPanel({kHandle, c.limits});
    ASSERT_FALSE(HasFatalFailure());
    Run(c.steps);
    EXPECT_THAT(Heard(), ElementsAreArray(c.heard));
    EXPECT_EQ(PanelPosition(), c.panelPosition);
    EXPECT_EQ(Value<Math::CPoint3f>(button, "p3Position"), (Math::CPoint3f{20, 30, 0})) << "the handle stays in its panel";
    Unload();
  }
}

// The handle names its look as it is pressed and released, before any paint.
TEST_F(PanelButtonTest, TheHandleNamesItsLookAtThePressAndTheRelease) {
  struct Row {
    Lines steps;
    const char* active;
  };
  const Row rows[] = {{{"in", "down"}, "RepresentationDown"},
                      {{"in", "down", "up"}, "RepresentationNormalOver"},
                      {{"in", "down", "out", "up"}, "RepresentationNormal"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(Describe(row.steps));
    LoadPanel({kHandle, Limits("0", "200", "0", "200", true)});
    ASSERT_FALSE(HasFatalFailure());
    button->SetProperty("sRepresentationActive", "Elsewhere");
    Run(row.steps);
    EXPECT_EQ(Value<std::string>(button, "sRepresentationActive"), row.active);
    Unload();
  }
}

// Drawn through "soRepresentation", the handle wears its pressed face while held and the face of
// the mouse over it once released.
TEST_F(PanelButtonTest, AReleasedHandleWearsItsReleasedFaceAtTheNextPaint) {
  LoadPanel({kHandle, Limits("0", "200", "0", "200", true), Looks::eRepresentation});
  ASSERT_FALSE(HasFatalFailure());
  Run({"in", "down", "paint"});
  EXPECT_EQ(button->GetConnectedObject("soRepresentation"),
            button->GetConnectedObject("Representations.soSelectedPressedRepresentation"));
  Run({"up", "paint"});
  EXPECT_EQ(button->GetConnectedObject("soRepresentation"),
            button->GetConnectedObject("Representations.soSelectedRepresentation"));
}

namespace {

// A panel at (100, 100) holding a viewport container at (8, 32), 384 x 288, then the handle.
std::string PanelWithView(const char* viewBehaviour, const std::string& limits) {
  return std::string(R"(<Grob class="Wexel::CPanelContainer" name="Panel">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="p3Position" t="p3" v="100 100 0"/>
  <P n="ControlSize.fHScale" t="f" v="400"/><P n="ControlSize.fVScale" t="f" v="330"/>
  <Sub>
    <Grob class="Wexel::CViewportContainer" name="View">
      <Use component="GUIGrob.GrobComponent.qxx"/>
      <P n="p3Position" t="p3" v="8 32 0"/>
      <P n="ControlSize.fHScale" t="f" v="384"/><P n="ControlSize.fVScale" t="f" v="288"/>
      <Object n="soEventProcessor" class=")") + viewBehaviour + R"("/>
    </Grob>
    <Grob name="Handle">
      <Use component="GUIGrob.GrobComponent.qxx"/>
      <P n="ControlSize.fHScale" t="f" v="400"/><P n="ControlSize.fVScale" t="f" v="24"/>
      <Object n="soEventProcessor" class="Mirevo::CLimitedMoveEventProcessor"/>
)" + limits + R"(    </Grob>
  </Sub>
</Grob>
)";
}

}  // namespace

// In a window of 1024 x 768 the panel may go from -8 to 1024 - 384 - 8 = 632 across and from -32
// to 768 - 288 = 480 down (the container's own y is not taken off); a limit given keeps its value.
TEST_F(PanelButtonTest, LimitsLeftAtMinusOneComeFromTheViewportContainerBesideTheHandle) {
  struct Row {
    const char* viewBehaviour;
    const char* limits;
    Long dx, dy;
    Math::CPoint3f position;  // from (100, 100, 0)
  };
  const std::string worked = Limits("-1", "-1", "-1", "-1", true);
  const std::string xMaxGiven = Limits("-1", "300", "-1", "-1", true);
  const char* const kContainer = "Mirevo::CViewportContainerProcessor";
  const Row rows[] = {
      {kContainer, worked.c_str(), -108, 0, {-8, 100, 0}},  {kContainer, worked.c_str(), -109, 0, {100, 100, 0}},
      {kContainer, worked.c_str(), 532, 0, {632, 100, 0}},  {kContainer, worked.c_str(), 533, 0, {100, 100, 0}},
      {kContainer, worked.c_str(), 0, -132, {100, -32, 0}}, {kContainer, worked.c_str(), 0, -133, {100, 100, 0}},
      {kContainer, worked.c_str(), 0, 380, {100, 480, 0}},  {kContainer, worked.c_str(), 0, 381, {100, 100, 0}},
      {kContainer, xMaxGiven.c_str(), 200, 0, {300, 100, 0}}, {kContainer, xMaxGiven.c_str(), 201, 0, {100, 100, 0}},
      // A sibling with another behaviour is no viewport container: the limits stay at -1.
      {"Wexel::CEventProcessor", worked.c_str(), 1, 0, {100, 100, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.viewBehaviour) + " " + row.limits + " by " + std::to_string(row.dx) + ", " +
                 std::to_string(row.dy));
    Write(kWindowManagerFile, WindowManagerFile(WindowManagerKind::eQuiet));
    LoadWindowManager();
    ASSERT_FALSE(HasFatalFailure());
    panel = LoadUnder("Panel", PanelWithView(row.viewBehaviour, row.limits));
    ASSERT_NE(panel, nullptr);
    button = ContainerOf(panel)->GetSubGrob(1);
    Run({"in", "down", "move " + std::to_string(row.dx) + " " + std::to_string(row.dy), "up"});
    EXPECT_EQ(PanelPosition(), row.position);
    Unload();
  }
}

TEST_F(PanelButtonTest, TheHandleIsMadeByNameAndByClassId) {
  for (AutoPtr<ICommon> made : {kernel.CreateObject("Mirevo::CLimitedMoveEventProcessor"),
                                kernel.CreateObject(ULong(758820))}) {
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetImplID(), 758820u);
    EXPECT_NE(made->GetInterface(Wexel::IEventProcessor::iid), nullptr);
    EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), "CLimitedMoveEventProcessor");
  }
}

// ---- The shipped viewport panel ----

namespace {

namespace fs = std::filesystem;

constexpr const char* kViewportPanelFile = "Dat/GUI/Grobs/Instances/Viewport/ViewportPanel.Grob.qxx";
constexpr const char* kToolsKernelFile = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";

const char* const kPushButtons[] = {"PanelViewportBtnOrbit", "PanelViewportBtnPan",  "PanelViewportBtnCenter",
                                    "PanelViewportBtnZoomRegion", "PanelViewportBtnZoom", "PanelViewportBtnPanR",
                                    "PanelViewportBtnZoomR"};
const char* const kCheckButtons[] = {"SelectViewportPanel", "OrbitViewportPanelR", "ZoomRectangleViewportPanelR"};

std::string NameOf(Voxadel::IGrob* grob) { return grob != nullptr ? Value<std::string>(grob, "sName") : "(none)"; }

ULong BehaviourId(Voxadel::IGrob* grob, const char* property = "soEventProcessor") {
  ICommon* behaviour = grob != nullptr ? grob->GetConnectedObject(property) : nullptr;
  return behaviour != nullptr ? behaviour->GetImplID() : 0;
}

}  // namespace

// The shipped window manager with this library registered beside the GUI and the shipped tools
// kernel, which every viewport asks for, loaded as the root process loads it.
class ShippedViewportPanel : public WindowManagerTest {
protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (HasFatalFailure()) return;
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
    EXPECT_EQ(ErrorOf([&] { toolsKernel = Load(kToolsKernelFile, "ToolsKernel"); }), "<no error>");
    ASSERT_NE(toolsKernel, nullptr);
    LoadWindowManager();
  }
  void TearDown() override {
    panel = nullptr;
    toolsKernel = nullptr;  // the root container lets it go with the grob manager
    WindowManagerTest::TearDown();
  }

  void LoadPanel() {
    manager->LoadInstance(panel, windowManagerGrob->GetInstanceID(), kViewportPanelFile, "", 0);
    ASSERT_NE(panel, nullptr);
  }

  Voxadel::IGrob* Named(const char* name) {
    for (ULong i = 0; i < ContainerOf(panel)->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* child = Child(panel, i);
      if (NameOf(child) == name) return child;
    }
    return nullptr;
  }
  Mirevo::IViewport* Viewport() {
    Voxadel::IGrob* viewport = Child(Child(panel, 0), 0);
    return viewport != nullptr ? As<Mirevo::IViewport>(viewport) : nullptr;
  }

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

  AutoPtr<Voxadel::IGrob> toolsKernel;
  AutoPtr<Voxadel::IGrob> panel;
  Mouse windowMouse;
};

TEST_F(ShippedViewportPanel, HoldsTheViewFirstThenItsButtonsTheGroupAndTheHandle) {
  LoadPanel();
  std::vector<std::string> names;
  for (ULong i = 0; i < ContainerOf(panel)->GetNumSubGrobs(); ++i) names.push_back(NameOf(Child(panel, i)));
  std::vector<std::string> expected = {"View"};
  expected.insert(expected.end(), std::begin(kPushButtons), std::end(kPushButtons));
  expected.insert(expected.end(), {"ViewportModes", "Handle"});
  EXPECT_THAT(names, ElementsAreArray(expected));
  std::vector<std::string> options;
  for (ULong i = 0; i < ContainerOf(Named("ViewportModes"))->GetNumSubGrobs(); ++i) {
    options.push_back(NameOf(Child(Named("ViewportModes"), i)));
  }
  EXPECT_THAT(options, ElementsAreArray(kCheckButtons));

  EXPECT_NE(As<Wexel::IViewportContainer>(Named("View")), nullptr);
  EXPECT_NE(Viewport(), nullptr);
  EXPECT_EQ(BehaviourId(Named("View")), 32197u);
  EXPECT_EQ(BehaviourId(Child(Named("View"), 0)), 528870u);
  EXPECT_EQ(BehaviourId(panel, "soManager"), 47303u);
  EXPECT_EQ(BehaviourId(Named("Handle")), 758820u);
}

// The base behaviour beside the panel's own finds the viewport in the view: each button, clicked
// through the window, sets the mode it names.
TEST_F(ShippedViewportPanel, ButtonsClickedThroughTheWindowSetTheViewportsModes) {
  LoadPanel();
  ASSERT_NE(Viewport(), nullptr);
  struct Row {
    const char* button;
    Long x, y;  // its centre on the screen
    Mirevo::ViewportMode mode;
    std::optional<Mirevo::ViewportMode> secondary;  // none: as at the start
  };
  const Row rows[] = {
      {"PanelViewportBtnPan", 452, 81, Mirevo::eModePan, std::nullopt},
      {"PanelViewportBtnZoom", 452, 183, Mirevo::eModeZoom, std::nullopt},
      {"PanelViewportBtnZoomRegion", 452, 149, Mirevo::eModeZoomRectangle, std::nullopt},
      {"PanelViewportBtnOrbit", 452, 47, Mirevo::eModeOrbit, std::nullopt},
      {"PanelViewportBtnPanR", 452, 217, Mirevo::eModeOrbit, Mirevo::eModePan},
      {"PanelViewportBtnZoomR", 452, 251, Mirevo::eModeOrbit, Mirevo::eModeZoom},
      {"SelectViewportPanel", 452, 285, Mirevo::eModeSelection, Mirevo::eModeZoom},
      {"OrbitViewportPanelR", 452, 319, Mirevo::eModeSelection, Mirevo::eModeOrbit},
      {"ZoomRectangleViewportPanelR", 452, 353, Mirevo::eModeSelection, Mirevo::eModeZoomRectangle},
  };
  const Mirevo::ViewportMode secondaryAtStart = Viewport()->GetSecondaryMode();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    Click(row.x, row.y);
    EXPECT_EQ(Viewport()->GetViewportMode(), row.mode);
    EXPECT_EQ(Viewport()->GetSecondaryMode(), row.secondary.value_or(secondaryAtStart));
  }
}

// In the 1024 x 768 window the panel's x may reach 1024 - 384 - 8 = 632: a step one pixel further
// leaves it there; the drawn frame shows the view's clear colour at its new place.
TEST_F(ShippedViewportPanel, TheHandleDragsThePanelAndAStepPastXMaxLeavesItWhereItWas) {
  LoadPanel();
  DrawFrame();
  Render::CFrameImage frame = ReadFrame("ViewportPanel.png");
  const PixelRgb kClear{26, 38, 51}, kFrame{77, 77, 77}, kNormalFace{40, 80, 200};
  EXPECT_TRUE(Near(frame, 200, 176, kClear)) << "the view's centre";
  EXPECT_TRUE(Near(frame, 410, 40, kNormalFace)) << "a button just beside the view";
  EXPECT_TRUE(Near(frame, 4, 100, kFrame)) << "the frame left of the view";

  SendMouse(Mouse::eMouseMove, 200, 10);
  SendMouse(Mouse::eLButtonDown, 200, 10);
  SendMouse(Mouse::eMouseMove, 832, 10);
  EXPECT_EQ(Value<Math::CPoint3f>(panel, "p3Position"), (Math::CPoint3f{632, 0, 0}));
  SendMouse(Mouse::eMouseMove, 833, 10);
  SendMouse(Mouse::eLButtonUp, 833, 10);
  EXPECT_EQ(Value<Math::CPoint3f>(panel, "p3Position"), (Math::CPoint3f{632, 0, 0}));

  DrawFrame();
  frame = ReadFrame("ViewportPanelDragged.png");
  EXPECT_TRUE(Near(frame, 632 + 200, 176, kClear)) << "the view at its new place";
  EXPECT_TRUE(Near(frame, 200, 176, {0, 0, 0})) << "where the view was";
}

// ---- Every shipped grob file with both libraries registered ----

using ShippedFilesWithTheViewportLibrary = ShippedViewportPanel;

// The tools kernel, loaded first as the root process loads it, registers the shipped factories.
TEST_F(ShippedFilesWithTheViewportLibrary, EveryShippedGrobFileLoads) {
  const fs::path shipped = SHIPPED_DATA_DIR;
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped / "Dat")) {
    if (!IsGrobFile(entry)) continue;
    const fs::path relative = fs::relative(entry.path(), shipped);
    // The application's panels name the application plug-in's classes too, and the mold modifiers'
    // panels and the loose templates panel the garment plug-in's: their tests load them.
    if (relative.generic_string().starts_with("Dat/GUI/Grobs/Instances/App/")) continue;
    if (relative.generic_string().starts_with("Dat/GUI/Grobs/Instances/Pipeline/")) continue;
    if (relative.generic_string().starts_with("Dat/GUI/Grobs/Instances/Viewports/")) continue;
    files.push_back(relative.generic_string());
    if (relative == kWindowManagerFile || relative == kToolsKernelFile) continue;  // loaded already: one of each
    EXPECT_EQ(ErrorOf([&] { LoadShipped(relative); }), "<no error>") << relative;
  }
  EXPECT_THAT(files, ::testing::IsSupersetOf(
                        {std::string(kViewportPanelFile), std::string(kToolsKernelFile),
                         std::string("Dat/GUI/Grobs/Instances/Tools/EditSectionTool.Grob.qxx"),
                         std::string("Dat/Grobs/Instances/Tools/Factories/MoldToolsFactory/3DSectionEditionTool/"
                                     "3DSectionEditionTool.Grob.qxx")}));
  EXPECT_EQ(As<Mirevo::IToolsKernel>(toolsKernel)->GetNumFactories(), 4u);
}
