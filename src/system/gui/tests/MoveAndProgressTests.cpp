// The drag handle moving its panel, and the progress bar's width.
#include "ButtonFixtures.h"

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
