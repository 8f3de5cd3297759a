// The push button, the check button and the command button in a panel: what a press, a release, a
// double click and the hover tell the panel and the window manager, in which order; which of
// their states a program may write; and the look each state shows.
#include "ButtonFixtures.h"
#include "ICommand.h"

using namespace WexelTesting;
using ::testing::ElementsAreArray;

namespace {

// What a press inside a push button asks and tells, in order.
const Lines kPress = {"SetFocusMsg", "CaptureMouse", "ButtonDown", "OnPressed", "HideTooltip"};

// One row of the input table. The steps run in order on a freshly loaded button, and the heard
// lines must match completely: a missing, extra or swapped line fails the row.
struct InputCase {
  const char* what;
  // An empty {} leaves the spec at its defaults, which the rows treat as a push button that does
  // not use double clicks.
  ButtonSpec button;
  Lines steps;
  // A "read" step adds its own line, the property's name and value, to the same list as the
  // messages. That fixes the state at that point of the sequence, not only at its end.
  Lines heard;
};

const char* const kCheckButton = "Wexel::CCheckButtonEventProcessor";
const char* const kCommandButton = "Wexel::CCfgSysButtonEventProcessor";
// A property line for the button's file, given as the second field of a ButtonSpec. It ends in a
// newline so that several such lines can be joined.
const char* const kUsesDoubleClick = "  <P n=\"LocalState.bUseDblClick\" t=\"b\" v=\"true\"/>\n";

// The row with double clicks enabled shows how they stay apart from presses. The first "dclick"
// arrives with the mouse outside and still gives DblClicked and OnDoubleClicked; "in", "down" then
// give the five lines of kPress; the second "dclick" gives its pair again and the read still says
// true, so a double click neither presses nor releases. Without double clicks a check button takes
// "dclick" as another press: "down" checks it, "dclick" unchecks it, and the read says false.
const InputCase kInputCases[] = {
    {"a click: pressed inside, released inside",
     {},
     {"in", "down", "read ButtonData.bPressed", "up", "read ButtonData.bPressed"},
     Join({kPress, {"ButtonData.bPressed true", "ReleaseMouse", "ButtonUp", "OnReleased", "ButtonData.bPressed false"}})},
    {"pressed inside, released outside: the press ends without a click, the capture is released",
     {},
     {"in", "down", "read ButtonData.bPressed", "out", "up", "read ButtonData.bPressed"},
     Join({kPress, {"ButtonData.bPressed true", "ReleaseMouse", "ButtonData.bPressed false"}})},
    {"back inside before the release: a click",
     {},
     {"in", "down", "out", "in", "up"},
     Join({kPress, {"ReleaseMouse", "ButtonUp", "OnReleased"}})},
    {"a second press while pressed does nothing", {}, {"in", "down", "down"}, kPress},
    {"a press with the mouse outside does nothing",
     {},
     {"down", "up", "read ButtonData.bPressed"},
     {"ButtonData.bPressed false"}},
    {"a release without a press does nothing", {}, {"in", "up"}, {}},
    {"a double click on a push button without double clicks: a press and a release",
     {},
     {"in", "dclick"},
     Join({kPress, {"ReleaseMouse", "ButtonUp", "OnReleased"}})},
    {"a double click on a push button with double clicks, whatever its state",
     {"Wexel::CButtonEventProcessor", kUsesDoubleClick},
     {"dclick", "in", "down", "dclick", "read ButtonData.bPressed"},
     Join({{"DblClicked", "OnDoubleClicked"}, kPress, {"DblClicked", "OnDoubleClicked", "ButtonData.bPressed true"}})},
    {"a command button is a push button",
     {kCommandButton},
     {"in", "down", "up"},
     Join({kPress, {"ReleaseMouse", "ButtonUp", "OnReleased"}})},
    {"a check button toggles on each press inside, asks for the focus and captures nothing",
     {kCheckButton},
     {"in", "down", "up", "read CheckButtonData.bPressed", "down", "up", "read CheckButtonData.bPressed"},
     {"SetFocusMsg", "Checked", "OnChecked", "CheckButtonData.bPressed true", "SetFocusMsg", "Unchecked", "OnUnchecked",
      "CheckButtonData.bPressed false"}},
    {"a check button ignores a press outside", {kCheckButton}, {"down", "in", "out", "down"}, {}},
    {"a double click on a check button without double clicks toggles once more",
     {kCheckButton},
     {"in", "down", "dclick", "read CheckButtonData.bPressed"},
     {"SetFocusMsg", "Checked", "OnChecked", "SetFocusMsg", "Unchecked", "OnUnchecked", "CheckButtonData.bPressed false"}},
    {"a double click on a check button with double clicks toggles nothing",
     {kCheckButton, kUsesDoubleClick},
     {"in", "down", "dclick", "read CheckButtonData.bPressed"},
     {"SetFocusMsg", "Checked", "OnChecked", "DblClicked", "OnDoubleClicked", "CheckButtonData.bPressed true"}},
};

}  // namespace

TEST_F(ButtonTest, InputTellsThePanelAndTheWindowManagerInOrder) {
  for (const InputCase& c : kInputCases) {
    SCOPED_TRACE(c.what);
    LoadPanel(c.button);
    // A fatal assertion in a helper returns only from that helper, so the test has to stop itself
    // here. This ends the whole table, not just the row.
    ASSERT_FALSE(HasFatalFailure());
    Run(c.steps);
    // A mismatch is not fatal, so the row still reaches Unload and the rows after it run.
    EXPECT_THAT(Heard(), ElementsAreArray(c.heard));
    Unload();
  }
}

// ---- States written from outside ----

namespace {

// Same shape as InputCase, but the steps also write properties ("write", name, value) and send
// messages by name, and the button's file may give it a state to start from.
struct WriteCase {
  const char* what;
  ButtonSpec button;
  Lines steps;
  Lines heard;
};


// Starts a check button checked. The rows that load it expect no "Checked" or "OnChecked" for that
// starting state, only for later changes.
const char* const kChecked = "  <P n=\"CheckButtonData.bPressed\" t=\"b\" v=\"true\"/>\n";
// Where a row needs this together with kChecked, one of the two must become a std::string first,
// as two plain character pointers cannot be added.
const char* const kDisabled = "  <P n=\"LocalState.bDisabled\" t=\"b\" v=\"true\"/>\n";

// The two kinds of button treat a write in opposite ways. A push button's state follows the mouse
// alone: a written true reads back false when it is not pressed, a written false reads back true
// while it is, and neither write is announced. A check button accepts the write and announces each
// real change: writing true, true, false gives four lines, two for the first write, none for the
// repeated one and two for the last.
const WriteCase kWriteCases[] = {
    {"a push button not pressed puts its state back at once",
     {},
     {"write ButtonData.bPressed true", "read ButtonData.bPressed"},
     {"ButtonData.bPressed false"}},
    {"a pressed push button keeps its state against a write",
     {},
     {"in", "down", "write ButtonData.bPressed false", "read ButtonData.bPressed", "write ButtonData.bPressed true",
      "read ButtonData.bPressed"},
     Join({kPress, {"ButtonData.bPressed true", "ButtonData.bPressed true"}})},
    {"a push button saved pressed starts released", {"Wexel::CButtonEventProcessor", "  <P n=\"ButtonData.bPressed\" t=\"b\" v=\"true\"/>\n"},
     {"read ButtonData.bPressed", "in", "up"}, {"ButtonData.bPressed false"}},
    {"CheckMsg on an unchecked check button checks it, as a click does but without the focus",
     {kCheckButton},
     {"CheckMsg", "read CheckButtonData.bPressed"},
     {"Checked", "OnChecked", "CheckButtonData.bPressed true"}},
    {"CheckMsg on a checked check button changes nothing",
     {kCheckButton, kChecked},
     {"CheckMsg", "read CheckButtonData.bPressed"},
     {"CheckButtonData.bPressed true"}},
    {"UncheckMsg on a checked check button unchecks it",
     {kCheckButton, kChecked},
     {"UncheckMsg", "read CheckButtonData.bPressed"},
     {"Unchecked", "OnUnchecked", "CheckButtonData.bPressed false"}},
    {"UncheckMsg on an unchecked check button changes nothing",
     {kCheckButton},
     {"UncheckMsg", "read CheckButtonData.bPressed"},
     {"CheckButtonData.bPressed false"}},
    {"CheckMsg on a disabled check button does nothing",
     {kCheckButton, kDisabled},
     {"CheckMsg", "read CheckButtonData.bPressed"},
     {"CheckButtonData.bPressed false"}},
    {"UncheckMsg on a disabled check button does nothing",
     {kCheckButton, std::string(kDisabled) + kChecked},
     {"UncheckMsg", "read CheckButtonData.bPressed"},
     {"CheckButtonData.bPressed true"}},
    {"a write of the check button's state is announced as a click is",
     {kCheckButton},
     {"write CheckButtonData.bPressed true", "write CheckButtonData.bPressed true", "write CheckButtonData.bPressed false"},
     {"Checked", "OnChecked", "Unchecked", "OnUnchecked"}},
};

}  // namespace

// Each row gets its own panel, since a state left written or disabled by one row would change what
// the next one hears.
TEST_F(ButtonTest, StatesWrittenFromOutsideAreKeptOrAnnouncedAsTheButtonSays) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.what);
    LoadPanel(c.button);
    ASSERT_FALSE(HasFatalFailure());
    Run(c.steps);
    EXPECT_THAT(Heard(), ElementsAreArray(c.heard));
    Unload();
  }
}

// Through the window: the window manager's behaviour routes the mouse to the button and holds the
// capture for it while it is pressed.
TEST_F(ButtonTest, APressInsideAndAReleaseOutsideThroughTheWindowReleaseTheCapture) {
  using Mouse = Kelm::CMouseMsgNotificationInfo;
  // The routing window manager is needed because this test sends window coordinates instead of
  // telling the button directly that the mouse is in or out.
  LoadPanel({}, WindowManagerKind::eRouting);
  ASSERT_FALSE(HasFatalFailure());
  // The button lies at (120, 130) to (160, 160).
  SendMouse(Mouse::eMouseMove, 130, 140);
  // The move before this press matters: a button that has not seen the mouse come inside ignores a
  // press.
  SendMouse(Mouse::eLButtonDown, 130, 140);
  EXPECT_TRUE(EventManagerCaptures());
  Run({"read ButtonData.bPressed"});
  // This point is far outside the button, so the release that follows can reach it only through
  // the capture.
  SendMouse(Mouse::eMouseMove, 600, 500);
  SendMouse(Mouse::eLButtonUp, 600, 500);
  Run({"read ButtonData.bPressed"});
  // There is no ButtonUp or OnReleased here: the capture is given back, but the press does not
  // count as a click.
  EXPECT_THAT(Heard(), ElementsAreArray(Join({kPress, {"ButtonData.bPressed true", "ReleaseMouse", "ButtonData.bPressed false"}})));
  EXPECT_FALSE(EventManagerCaptures());
}

// ---- Looks ----

namespace {

// One state and its look, named in two ways because a grob can show its looks either through
// linked objects or through a name.
struct LookCase {
  Lines steps;  // after the state is reached, "paint" shows the look
  // The property that links this look's object; checked only under Looks::eRepresentation.
  const char* representation;
  // The text expected in "sRepresentationActive"; checked only under Looks::eControlForms.
  const char* activeName;
};

// The five looks, reached by the mouse; "down" is pressed for a push button, checked for a check button.
const LookCase kLookCases[] = {
    {{}, "Representations.soDefaultRepresentation", "RepresentationNormal"},
    {{"in"}, "Representations.soSelectedRepresentation", "RepresentationNormalOver"},
    {{"in", "down"}, "Representations.soSelectedPressedRepresentation", "RepresentationDownOver"},
    {{"in", "down", "out"}, "Representations.soDefaultPressedRepresentation", "RepresentationDown"},
    {{"write LocalState.bDisabled true"}, "Representations.soDisabledRepresentation", "RepresentationDisabled"},
    {{"in", "down", "write LocalState.bDisabled true"}, "Representations.soDisabledRepresentation",
     "RepresentationDisabled"},
    {{"in", "down", "out", "write LocalState.bDisabled true"}, "Representations.soDisabledRepresentation",
     "RepresentationDisabled"},
    {{"in", "write LocalState.bDisabled true", "write LocalState.bDisabled false"},
     "Representations.soSelectedRepresentation", "RepresentationNormalOver"},
};

// Joins the steps for the failure trace: {"in", "down"} becomes "in, down", and no steps become
// "(nothing)".
std::string Describe(const Lines& steps) {
  std::string text;
  for (const std::string& step : steps) text += (text.empty() ? "" : ", ") + step;
  return text.empty() ? "(nothing)" : text;
}

}  // namespace

// Two behaviours, two ways of showing looks and eight rows make 32 loads. Both behaviours share
// one table because "down" leads to the same look, whether it means pressed or checked.
TEST_F(ButtonTest, EachStateShowsItsLookWithAndWithoutObjectRepresentations) {
  for (const char* behaviour : {"Wexel::CButtonEventProcessor", kCheckButton}) {
    for (Looks looks : {Looks::eRepresentation, Looks::eControlForms}) {
      for (const LookCase& c : kLookCases) {
        SCOPED_TRACE(std::string(behaviour) + (looks == Looks::eRepresentation ? " linking " : " naming ") +
                     c.representation + " after " + Describe(c.steps));
        LoadPanel({behaviour, "", looks});
        ASSERT_FALSE(HasFatalFailure());
        Run(c.steps);
        Run({"paint"});
        if (looks == Looks::eRepresentation) {
          ICommon* shown = button->GetConnectedObject("soRepresentation");
          // Without this check two missing objects would compare equal below and the row would
          // pass with no look shown.
          ASSERT_NE(shown, nullptr);
          // Compares the objects themselves: the shown representation must be the very one linked
          // under the state's property.
          EXPECT_EQ(shown, button->GetConnectedObject(c.representation));
        } else {
          std::string active;
          EXPECT_TRUE(button->GetProperty("sRepresentationActive", active));
          EXPECT_EQ(active, c.activeName);
        }
        Unload();
      }
    }
  }
}

// The button's own flag decides: a paint after no change of state leaves the look as it is.
TEST_F(ButtonTest, ThePaintShowsTheLookOncePerChangeOfState) {
  LoadPanel({});
  ASSERT_FALSE(HasFatalFailure());
  Run({"paint"});
  // A marker that no state of the button uses. If the next paint set the look again without a
  // change of state, the marker would be overwritten.
  button->SetProperty("sRepresentationActive", "Elsewhere");
  Run({"paint"});
  std::string active;
  button->GetProperty("sRepresentationActive", active);
  EXPECT_EQ(active, "Elsewhere");
  // Moving the mouse inside is a change of state, so this paint must replace the marker.
  Run({"in", "paint"});
  button->GetProperty("sRepresentationActive", active);
  EXPECT_EQ(active, "RepresentationNormalOver");
}

// A grob with object representations gets the two pressed ones beside the base's three, and a
// behaviour taken away takes away what it added.
TEST_F(ButtonTest, ReplacingTheBehaviourRemovesWhatItAdded) {
  const char* added[] = {"ButtonData.bPressed", "CfgSysButtonData.sCommandLine",
                         "Representations.soDefaultRepresentation", "Representations.soSelectedRepresentation",
                         "Representations.soDisabledRepresentation", "Representations.soSelectedPressedRepresentation",
                         "Representations.soDefaultPressedRepresentation"};
  // The command button serves here because it carries the push button's state as well as its own
  // command line, so one removal covers both.
  LoadPanel({kCommandButton, "", Looks::eRepresentation});
  ASSERT_FALSE(HasFatalFailure());
  // Checked first, so that the absence after the removal proves something was taken away.
  for (const char* name : added) EXPECT_TRUE(button->ExistProperty(name, nullptr)) << name;
  // Writing an empty name takes the behaviour off the grob.
  button->SetProperty("soEventProcessor", "");
  for (const char* name : added) EXPECT_FALSE(button->ExistProperty(name, nullptr)) << name;
  // The shown representation belongs to the grob and not to the behaviour, so it has to survive.
  EXPECT_TRUE(button->ExistProperty("soRepresentation", nullptr));
}

// ---- The command button ----

namespace {

// Stands in for the console's "ExecLine" command.
class CLineRecorder : public CObject<CBaseObject, ICommand> {
public:
  const char* GetName() override { return "LineRecorder"; }
  // Only stores the line and runs nothing, so the properties named in the lines need not exist.
  void Exec(const char* line) override { lines.push_back(line); }
  Lines lines;
};

}  // namespace

class CommandButton : public ButtonTest {
protected:
  // The recorder takes the console's place before the button takes the command.
  void RecordCommands() {
    // The console's entry goes first, so that the name leads only to the recorder.
    Config().RemoveProperty("ExecLine");
    Config().AddPropertyObject("ExecLine", static_cast<ICommand*>(commands.Get()));
  }

  // The fixture keeps its own reference, so a test can read the recorded lines after the click.
  AutoPtr<CLineRecorder> commands = Make<CLineRecorder>();
};

TEST_F(CommandButton, AClickPassesExecLineAndItsLineAsTheyStand) {
  RecordCommands();
  LoadPanel({kCommandButton});
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* commandLine;
    // The whole text the command receives: the command's name, one blank, then the button's line
    // with any quotes untouched.
    const char* passed;
  } cases[] = {
      {"", "ExecLine "},  // the blank stays
      {"Test.iValue = 3", "ExecLine Test.iValue = 3"},
      {"\"Test.iValue = 3\"", "ExecLine \"Test.iValue = 3\""},
  };
  for (const auto& c : cases) {
    button->SetProperty("CfgSysButtonData.sCommandLine", c.commandLine);
    // One button serves all the rows, so both records are emptied before each click.
    commands->lines.clear();
    heard.clear();
    // The closing "out" puts the mouse back outside, so each row starts as the first did.
    Run({"in", "down", "up", "out"});
    EXPECT_EQ(commands->lines, Lines{c.passed});
    // The line runs between the parent's message and the event.
    EXPECT_THAT(Heard(), ElementsAreArray(Join({kPress, {"ReleaseMouse", "ButtonUp", "OnReleased"}})));
  }
}

TEST_F(CommandButton, AReleaseOutsideRunsNothing) {
  RecordCommands();
  LoadPanel({kCommandButton, "  <P n=\"CfgSysButtonData.sCommandLine\" t=\"s\" v=\"Test.iValue = 3\"/>\n"});
  ASSERT_FALSE(HasFatalFailure());
  Run({"in", "down", "out", "up"});
  // The line belongs to the click, not to the press: a press that ends outside must leave the
  // recorder empty.
  EXPECT_EQ(commands->lines, Lines{});
}

// The console runs the line: a property assignment.
TEST_F(CommandButton, TheConsoleRunsTheLineOfTheButtonsFile) {
  // The property must exist before the click, and it starts at 0 so that the 7 can only come from
  // the line.
  Config().AddPropertyInt32("Test.iValue", 0);
  // The &quot; entities become double quotes when the file is read, so the button's line is the
  // assignment with its quotes included.
  LoadPanel({kCommandButton, "  <P n=\"CfgSysButtonData.sCommandLine\" t=\"s\" v=\"&quot;Test.iValue = 7&quot;\"/>\n"});
  ASSERT_FALSE(HasFatalFailure());
  Run({"in", "down", "up"});
  EXPECT_EQ(Config().GetPropertyInt32("Test.iValue"), 7);
}

// The console reports a line it cannot run; the click still ends as a click, and the button
// keeps working.
TEST_F(CommandButton, ALineTheConsoleCannotRunLeavesTheButtonWorking) {
  // Starts false; "maybe" is no boolean, so the failed line must leave it false.
  Config().AddProperty("Test.bFlag", false, Core::CProperty::eNone);
  LoadPanel({kCommandButton, "  <P n=\"CfgSysButtonData.sCommandLine\" t=\"s\" v=\"&quot;Test.bFlag = maybe&quot;\"/>\n"});
  ASSERT_FALSE(HasFatalFailure());
  Run({"in", "down", "up"});
  EXPECT_FALSE(Config().GetProperty("Test.bFlag").GetValue<bool>());
  EXPECT_THAT(Heard(), ElementsAreArray(Join({kPress, {"ReleaseMouse", "ButtonUp", "OnReleased"}})));
  button->SetProperty("CfgSysButtonData.sCommandLine", "\"Test.bFlag = true\"");
  // No "in" is needed, as the mouse is still inside from the first click.
  Run({"down", "up"});
  EXPECT_TRUE(Config().GetProperty("Test.bFlag").GetValue<bool>());
}

TEST_F(CommandButton, WithoutAConsoleItIsAPushButton) {
  // Removed before the panel loads, so the button finds no command to take.
  Config().RemoveProperty("ExecLine");
  LoadPanel({kCommandButton, "  <P n=\"CfgSysButtonData.sCommandLine\" t=\"s\" v=\"Test.iValue = 3\"/>\n"});
  ASSERT_FALSE(HasFatalFailure());
  Run({"in", "down", "up"});
  // Exactly the lines of a plain push button's click: the missing command neither stops the click
  // nor adds a message.
  EXPECT_THAT(Heard(), ElementsAreArray(Join({kPress, {"ReleaseMouse", "ButtonUp", "OnReleased"}})));
}

TEST_F(CommandButton, ItsLineIsDescribedAndHeldTo256Characters) {
  LoadPanel({kCommandButton});
  ASSERT_FALSE(HasFatalFailure());
  const ULong handle = button->GetPropertyHandle("CfgSysButtonData.sCommandLine");
  // A handle of 0 would mean the property was not found, and the checks below need a real one.
  ASSERT_NE(handle, 0u);
  // The escape is the single Latin-1 byte of an accented i. It ends before the "n", which is not a
  // hex digit, so the literal needs no splitting.
  EXPECT_STREQ(button->GetPropertyDescription(handle), "L\xEDnea de comando a ejecutar por el ConfigSystem");
  // Starts at 0 so that the 256 must come from the call.
  ULong limit = 0;
  EXPECT_TRUE(button->GetPropertyLimits(handle, limit));
  EXPECT_EQ(limit, 256u);
}
