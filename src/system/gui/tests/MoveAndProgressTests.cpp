// The drag handle moving its panel, and the progress bar's width.
#include <limits>
#include <string>
#include <vector>

#include "ButtonFixtures.h"
#include "WindowManagerFixtures.h"

using namespace WexelTesting;
using ::testing::ElementsAreArray;

// ---- Drag handle ----

namespace {

const ButtonSpec kHandle{"Wexel::CMoveEventProcessor"};

struct DragCase {
  const char* what;
  Lines steps;
  Lines heard;
  Math::CPoint3f panelPosition;  // from (100, 100, 0)
};

// A drag start reaches what is attached to "geStartMove" (a name that the grob takes for the
// base's "geStartModal", which the handle shares).
const Lines kStart = {"OnStartMove", "SetFocusMsg", "CaptureMouse"};
const Lines kEnd = {"OnEndMove", "ReleaseMouse"};

const DragCase kDragCases[] = {
    {"a drag moves the panel by the sum of the moves",
     {"in", "down", "read ButtonData.bPressed", "move 2 0", "move 3 -1", "move 0 0", "up", "read ButtonData.bPressed"},
     Join({kStart, {"ButtonData.bPressed true", "OnMoving", "OnMoving", "OnMoving"}, kEnd, {"ButtonData.bPressed false"}}),
     {105, 99, 0}},
    {"moves without a press change nothing", {"in", "move 2 0", "move -7 4", "up"}, {}, {100, 100, 0}},
    {"a press outside starts no drag", {"down", "move 2 0", "up"}, {}, {100, 100, 0}},
    {"the panel follows the mouse off the handle, and a release there ends the drag",
     {"in", "down", "out", "move 4 4", "up", "move 1 1"},
     Join({kStart, {"OnMoving"}, kEnd}),
     {104, 104, 0}},
    {"a second press while dragging changes nothing",
     {"in", "down", "down", "move 1 0", "up"},
     Join({kStart, {"OnMoving"}, kEnd}),
     {101, 100, 0}},
    {"a double click without double clicks is a drag without moves", {"in", "dclick"}, Join({kStart, kEnd}), {100, 100, 0}},
};

}  // namespace

class DragHandle : public ButtonTest {};

// A drag is not a click: no "ButtonDown", "ButtonUp" or button events reach the panel.
TEST_F(DragHandle, MovesItsPanelAndTellsOfTheDragInOrder) {
  for (const DragCase& c : kDragCases) {
    SCOPED_TRACE(c.what);
    LoadPanel(kHandle);
    ASSERT_FALSE(HasFatalFailure());
    Run(c.steps);
    EXPECT_THAT(Heard(), ElementsAreArray(c.heard));
    Math::CPoint3f position;
    ASSERT_TRUE(panel->GetProperty("p3Position", position));
    EXPECT_EQ(position, c.panelPosition);
    ASSERT_TRUE(button->GetProperty("p3Position", position));
    EXPECT_EQ(position, (Math::CPoint3f{20, 30, 0}));  // the handle stays in place in its panel
    Unload();
  }
}

// Through the window: the capture brings every move to the handle, off it and off its panel too,
// and the release frees the capture.
TEST_F(DragHandle, DraggedThroughTheWindowTheCaptureFollowsTheMouseAndIsReleased) {
  using Mouse = Kelm::CMouseMsgNotificationInfo;
  LoadPanel(kHandle, WindowManagerKind::eRouting);
  ASSERT_FALSE(HasFatalFailure());
  // The handle lies at (120, 130) to (160, 160), the panel at (100, 100) to (400, 300).
  SendMouse(Mouse::eMouseMove, 130, 140);
  SendMouse(Mouse::eLButtonDown, 130, 140);
  EXPECT_TRUE(EventManagerCaptures());
  SendMouse(Mouse::eMouseMove, 132, 140);
  SendMouse(Mouse::eMouseMove, 635, 539);
  SendMouse(Mouse::eLButtonUp, 635, 539);
  EXPECT_THAT(Heard(), ElementsAreArray(Join({kStart, {"OnMoving", "OnMoving"}, kEnd})));
  Math::CPoint3f position;
  ASSERT_TRUE(panel->GetProperty("p3Position", position));
  EXPECT_EQ(position, (Math::CPoint3f{605, 499, 0}));
  EXPECT_FALSE(EventManagerCaptures());
}

TEST_F(DragHandle, ShowsThePushButtonsLooks) {
  LoadPanel(kHandle);
  ASSERT_FALSE(HasFatalFailure());
  std::string active;
  for (const auto& [step, look] : std::vector<std::pair<std::string, std::string>>{
           {"in", "RepresentationNormalOver"}, {"down", "RepresentationDownOver"}, {"out", "RepresentationDown"},
           {"up", "RepresentationNormal"}}) {
    Run({step, "paint"});
    button->GetProperty("sRepresentationActive", active);
    EXPECT_EQ(active, look) << "after " << step;
  }
}

// ---- Progress bar ----

namespace {

// The bar's two looks: a render object in "soRepresentation", whose width is "fWidth", or the
// "ControlForms." quads, whose width is "ControlSize.fHScale".
struct BarLook {
  const char* what;
  const char* file;
  const char* widthProperty;
  const char* otherWidthProperty;
};

const BarLook kRenderObjectLook = {"soRepresentation", R"(<Grob name="Bar">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="fWidth" t="f" v="77"/><P n="fHeight" t="f" v="24"/>
  <P n="ControlSize.fHScale" t="f" v="55"/>
  <Object n="soRepresentation" class="Wexel::CGUIRenderObject"/>
  <Object n="soEventProcessor" class="Wexel::CProgressBarEventProcessor"/>
</Grob>)", "fWidth", "ControlSize.fHScale"};

const BarLook kControlFormsLook = {"ControlForms", R"(<Grob name="Bar">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="ControlSize.fHScale" t="f" v="77"/><P n="ControlSize.fVScale" t="f" v="24"/>
  <P n="fWidth" t="f" v="55"/>
  <Object n="soEventProcessor" class="Wexel::CProgressBarEventProcessor"/>
</Grob>)", "ControlSize.fHScale", "fWidth"};

constexpr const char* kProgress = "ProgressBarData.fProgress";
constexpr const char* kMaxWidth = "ProgressBarData.iMaxWidth";

}  // namespace

class ProgressBarTest : public WexelTest {
protected:
  AutoPtr<Voxadel::IGrob> LoadBar(const BarLook& look) {
    Write("Dat/Bar.Grob.qxx", look.file);
    AutoPtr<Voxadel::IGrob> bar = Load("Dat/Bar.Grob.qxx");
    EXPECT_NE(bar, nullptr) << look.what;
    return bar;
  }
  static void Set(Voxadel::IGrob* bar, float progress, Long maxWidth) {
    bar->SetProperty(kProgress, progress);
    bar->SetProperty(kMaxWidth, maxWidth);
  }
  // As each frame paints it.
  static void Paint(Voxadel::IGrob* bar) { bar->Invoke("PaintMsg", 0); }
  // The writes of `property` the probe heard.
  static int Writes(const CGrobProbe& probe, const char* property) {
    int writes = 0;
    for (const std::string& heard : probe.heard) writes += heard == std::string("prop ") + property;
    return writes;
  }
};

TEST_F(ProgressBarTest, TheNextPaintShowsTheFractionOfTheMaximumWidth) {
  struct Row {
    float progress;
    Long maxWidth;
    float width;
  };
  const Row rows[] = {
      {0.25f, 400, 100}, {1, 400, 400}, {0, 400, 0},
      // No maximum width: nothing shows, whatever the progress.
      {0.25f, 0, 0}, {1, 0, 0},
      // Values beyond the properties' limits are held to them.
      {1.5f, 400, 400}, {-0.5f, 400, 0}, {std::numeric_limits<float>::quiet_NaN(), 400, 0},
      {0.5f, -10, 0}, {0.5f, 20000, 5000},
  };
  AutoPtr<Voxadel::IGrob> bar = LoadBar(kRenderObjectLook);
  ASSERT_NE(bar, nullptr);
  for (const Row& row : rows) {
    Set(bar, row.progress, row.maxWidth);
    Paint(bar);
    EXPECT_EQ(Value<float>(bar, "fWidth"), row.width) << row.progress << " of " << row.maxWidth;
  }
}

// Only a paint after a change writes the width, and only once.
TEST_F(ProgressBarTest, TheWidthIsWrittenOnceAtThePaintAfterAChange) {
  AutoPtr<Voxadel::IGrob> bar = LoadBar(kRenderObjectLook);
  ASSERT_NE(bar, nullptr);
  CGrobProbe probe;
  probe.Listen(bar, {"SetProp"});

  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 77) << "never changed: the width stays";
  Set(bar, 0.25f, 400);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 77) << "not before the paint";
  EXPECT_EQ(Writes(probe, "fWidth"), 0);

  Paint(bar);
  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 100);
  EXPECT_EQ(Writes(probe, "fWidth"), 1);

  bar->SetProperty(kMaxWidth, Long{0});
  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 0);
  EXPECT_EQ(Writes(probe, "fWidth"), 2);
}

TEST_F(ProgressBarTest, TheWidthWrittenIsTheOneOfTheGrobsLook) {
  for (const BarLook& look : {kRenderObjectLook, kControlFormsLook}) {
    AutoPtr<Voxadel::IGrob> bar = LoadBar(look);
    ASSERT_NE(bar, nullptr);
    Set(bar, 0.25f, 400);
    Paint(bar);
    EXPECT_EQ(Value<float>(bar, look.widthProperty), 100) << look.what;
    EXPECT_EQ(Value<float>(bar, look.otherWidthProperty), 55) << look.what;
  }
}

// The bar neither chooses a look nor passes the paint on.
TEST_F(ProgressBarTest, APaintLeavesTheLookAndTheSubGrobsAlone) {
  Write("Dat/Bar.Grob.qxx", R"(<Grob class="Wexel::CPanelContainer" name="Bar">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="sRepresentationActive" t="s" v="RepresentationSomething"/>
  <Object n="soEventProcessor" class="Wexel::CProgressBarEventProcessor"/>
  <Sub><Grob name="Inner"><Use component="GUIGrob.GrobComponent.qxx"/></Grob></Sub>
</Grob>)");
  AutoPtr<Voxadel::IGrob> bar = Load("Dat/Bar.Grob.qxx");
  ASSERT_NE(bar, nullptr);
  Voxadel::IGrob* inner = Child(bar, 0);
  ASSERT_NE(inner, nullptr);
  AutoPtr<CMessageLog> innerPaints = Make<CMessageLog>(std::vector<std::string>{"PaintMsg"});
  inner->AddProcessor(innerPaints);
  Set(bar, 0.5f, 100);
  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "ControlSize.fHScale"), 50);
  EXPECT_EQ(Value<std::string>(bar, "sRepresentationActive"), "RepresentationSomething");
  EXPECT_TRUE(innerPaints->heard.empty());
}

// Letting go of the behaviour takes its properties away, so that another one may add them again.
TEST_F(ProgressBarTest, ReplacingTheBehaviourRemovesItsProperties) {
  AutoPtr<Voxadel::IGrob> bar = LoadBar(kRenderObjectLook);
  ASSERT_NE(bar, nullptr);
  bar->SetProperty("soEventProcessor", "");
  EXPECT_FALSE(bar->ExistProperty(kProgress, nullptr));
  EXPECT_FALSE(bar->ExistProperty(kMaxWidth, nullptr));
  EXPECT_EQ(ErrorOf([&] { bar->SetProperty("soEventProcessor", "Wexel::CProgressBarEventProcessor"); }), "<no error>");
  Set(bar, 0.5f, 100);
  Paint(bar);
  EXPECT_EQ(Value<float>(bar, "fWidth"), 50);
}
