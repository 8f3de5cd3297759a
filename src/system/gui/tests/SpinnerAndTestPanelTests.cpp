// The spinner (stepped by its buttons, clicked through the window manager, or given a typed
// number; its value shown in its edit box) and the test panel (showing its slider's and spinner's
// values as they change), both in an owner panel that records what they tell their parent.
#include <sstream>

#include "ChoosingFixtures.h"
#include "HeldWidgetTest.h"
#include "SliderFixtures.h"

using namespace WexelTesting;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Varnoth::Voxadel::IGrob;

namespace {

constexpr const char* kValue = "SpinnerData.fValue";
constexpr const char* kText = "EditBoxData.sText";

// The spinner's parts, as a set.
enum Parts : unsigned { kEditBox = 1, kButtonUp = 2, kButtonDown = 4, kAllParts = 7 };

// Stands for the edit box: a field holding "EditBoxData.sText" that throws "geTextChanged".
std::string EditBoxStandIn() {
  return "<Grob name=\"EditBox\">\n" + std::string(kGUIComponent) +
         "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"60\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"20\"/>\n"
         "  <Object n=\"soEventProcessor\" class=\"Wexel::CEventProcessor\"/>\n"
         "  <P n=\"EditBoxData.sText\" t=\"s\" v=\"\"/>\n"
         "  <Event n=\"geTextChanged\" component=\"BaseGrob.GrobComponent.qxx\"/>\n</Grob>\n";
}

std::string Button(const char* name, float y) {
  return "<Grob name=\"" + std::string(name) + "\">\n" + kGUIComponent + "  <P n=\"p3Position\" t=\"p3\" v=\"60 " +
         std::to_string(y) + " 0\"/>\n" +
         "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"20\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"10\"/>\n"
         "  <Object n=\"soEventProcessor\" class=\"Wexel::CButtonEventProcessor\"/>\n</Grob>\n";
}

// A spinner "Spinner", 80 x 20 at (x, y) in its parent: the edit box over x 0 to 60, "ButtonUp"
// over (60, 0) to (80, 10), "ButtonDown" below it. `more` follows the behaviour.
std::string SpinnerGrob(float x, float y, const std::string& more, unsigned parts = kAllParts) {
  std::string text = "<Grob class=\"Wexel::CPanelContainer\" name=\"Spinner\">\n" + std::string(kGUIComponent) +
                     "  <P n=\"p3Position\" t=\"p3\" v=\"" + std::to_string(x) + " " + std::to_string(y) + " 0\"/>\n" +
                     "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"80\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"20\"/>\n"
                     "  <Object n=\"soEventProcessor\" class=\"Wexel::CSpinnerEventProcessor\"/>\n" +
                     more + "  <Sub>\n";
  if (parts & kEditBox) text += EditBoxStandIn();
  if (parts & kButtonUp) text += Button("ButtonUp", 0);
  if (parts & kButtonDown) text += Button("ButtonDown", 10);
  return text + "  </Sub>\n</Grob>\n";
}

// The direct sub-grob of that name, or null.
IGrob* ChildNamed(IGrob* grob, const char* name) {
  Voxadel::IGrobContainer* container = ContainerOf(grob);
  for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
    if (container->GetSubGrob(i)->GetInstanceName() == name) return container->GetSubGrob(i);
  }
  return nullptr;
}

const std::vector<std::string> kSpinnerOwnerMessages = {"SpinnerChange", "OnValueChanged"};
constexpr const char* kValueChangedAttachment =
    "  <Attach event=\"geValueChanged\" target=\"..\" message=\"OnValueChanged\"/>\n";

}  // namespace

// Works a spinner at `spinnerX`, `spinnerY` in the owner as a user does.
class SpinnerUser : public ChoosingTest {
protected:
  // "up", "down": a click on that button (the window manager brings a disabled spinner's parts no
  // click); "type <text>": the text typed into the edit box (the
  // rest of the line); "value <x>", "delta <x>": that property written from outside.
  void Run(IGrob* spinner, Long spinnerX, Long spinnerY, const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      std::istringstream words(step);
      std::string verb;
      words >> verb;
      if (verb == "up") ClickAt(kOwnerX + spinnerX + 70, kOwnerY + spinnerY + 5);
      if (verb == "down") ClickAt(kOwnerX + spinnerX + 70, kOwnerY + spinnerY + 15);
      if (verb == "type") Type(spinner, step.size() > 5 ? step.substr(5) : "");
      float number = 0;
      if (verb == "value" && words >> number) spinner->SetProperty(kValue, number);
      if (verb == "delta" && words >> number) spinner->SetProperty("SpinnerData.fDelta", number);
    }
  }

  // As the edit box does after a user's edit: the new text written, then "geTextChanged".
  void Type(IGrob* spinner, const std::string& text) {
    IGrob* editBox = ChildNamed(spinner, "EditBox");
    ASSERT_NE(editBox, nullptr);
    editBox->SetProperty(kText, text.c_str());
    ULong event = 0;
    ASSERT_TRUE(editBox->ExistEvent("geTextChanged", &event));
    editBox->ThrowEvent(event, Id(editBox));
  }

  static std::string Shown(IGrob* spinner) {
    IGrob* editBox = ChildNamed(spinner, "EditBox");
    return editBox != nullptr ? Value<std::string>(editBox, kText) : "(no edit box)";
  }
};

// ---- The spinner --------------------------------------------------------------------------------

class SpinnerTest : public SpinnerUser {
protected:
  static constexpr Long kX = 20, kY = 30;

  void LoadSpinner(const std::string& properties, unsigned parts = kAllParts) {
    LoadOwner({SpinnerGrob(kX, kY, properties + kValueChangedAttachment, parts)});
    if (HasFatalFailure()) return;
    owner->AddProcessor(Make<CRecorder>(heard, kSpinnerOwnerMessages));
  }
  IGrob* Spinner() { return Find("Spinner"); }
  void Run(const std::vector<std::string>& steps) { SpinnerUser::Run(Spinner(), kX, kY, steps); }
  float SpinnerValue() { return Value<float>(Spinner(), kValue); }
};

const Lines kStepTold = {"SpinnerChange Spinner", "OnValueChanged Spinner"};

// "ButtonUp" lowers the value and "ButtonDown" raises it, by the step of the moment, held to the
// value's limits (-1 to 1); each step is shown with four decimals and told to the parent. A typed
// number is taken as it is, and a value written from outside is shown; neither is told.
TEST_F(SpinnerTest, ButtonsStepTheValueWithinItsLimitsAndTheEditBoxShowsIt) {
  struct Row {
    const char* what;
    std::string file;
    std::vector<std::string> steps;
    float value;
    std::string shown;
    Lines told;
  };
  const Row rows[] = {
      {"the file's value, shown at once", FloatProperty(kValue, 0.5f), {}, 0.5f, "0.5000", {}},
      {"ButtonUp once from 0", "", {"up"}, -0.01f, "-0.0100", kStepTold},
      {"ButtonDown twice from 0", "", {"down", "down"}, 0.02f, "0.0200", Join({kStepTold, kStepTold})},
      {"ButtonUp at the minimum", FloatProperty(kValue, -1), {"up"}, -1, "-1.0000", kStepTold},
      {"ButtonDown at the maximum", FloatProperty(kValue, 1), {"down"}, 1, "1.0000", kStepTold},
      {"a step past the minimum stops at it", FloatProperty(kValue, -0.995f), {"up"}, -1, "-1.0000", kStepTold},
      {"the file's step", FloatProperty("SpinnerData.fDelta", 0.25f), {"up"}, -0.25f, "-0.2500", kStepTold},
      {"a new step, used at the next click", "", {"down", "delta 0.1", "down"}, 0.11f, "0.1100",
       Join({kStepTold, kStepTold})},
      {"written from outside", "", {"value 0.25"}, 0.25f, "0.2500", {}},
      {"typed beyond the limits: kept", "", {"type 5"}, 5, "5", {}},
      {"a step from a typed value beyond the limits", "", {"type 5", "down"}, 1, "1.0000", kStepTold},
      {"typed, then stepped", "", {"type 0.5abc", "up"}, 0.49f, "0.4900", kStepTold},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoadSpinner(row.file);
    ASSERT_FALSE(HasFatalFailure());
    Run(row.steps);
    EXPECT_FLOAT_EQ(SpinnerValue(), row.value);
    EXPECT_EQ(Shown(Spinner()), row.shown);
    EXPECT_THAT(Heard(), ElementsAreArray(row.told));
    EXPECT_EQ(LoggedLinesWith("has no child"), 0);
    Unload();
  }
}

// The number at the start of the text, after blanks; anything else gives 0. The edit box keeps
// the text as typed.
TEST_F(SpinnerTest, ATypedTextGivesTheNumberItStartsWith) {
  struct Row {
    const char* typed;
    float value;
  };
  const Row rows[] = {
      {"5", 5},        {"abc", 0},       {"0.5abc", 0.5f}, {"  -0.25", -0.25f}, {"+.5", 0.5f},
      {"", 0},         {"-", 0},         {".", 0},         {"-x1", 0},          {"1e-1", 0.1f},
      // Not plain decimals, or beyond a float: 0, a value the buttons can step from.
      {"nan", 0},      {"inf", 0},       {"0x10", 0},      {"1e99", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("typed \"") + row.typed + "\"");
    LoadSpinner(FloatProperty(kValue, 0.3f));
    ASSERT_FALSE(HasFatalFailure());
    Run({std::string("type ") + row.typed});
    EXPECT_FLOAT_EQ(SpinnerValue(), row.value);
    EXPECT_EQ(Shown(Spinner()), row.typed);
    EXPECT_THAT(Heard(), IsEmpty());
    Unload();
  }
}

// A disabled spinner takes no step and no typed number, also when its parts' events come; what is
// written from outside still shows.
TEST_F(SpinnerTest, ADisabledSpinnerKeepsItsValue) {
  LoadSpinner(BoolProperty("LocalState.bDisabled", true) + FloatProperty(kValue, 0.3f));
  ASSERT_FALSE(HasFatalFailure());
  Run({"up", "down", "type 0.7"});
  for (const char* message : {"Increase", "Decrease"}) Spinner()->Invoke(message, Id(Find("Spinner/ButtonUp")));
  EXPECT_FLOAT_EQ(SpinnerValue(), 0.3f);
  EXPECT_THAT(Heard(), IsEmpty());
  Run({"value -0.5"});
  EXPECT_EQ(Shown(Spinner()), "-0.5000");
}

// Without a part the spinner does what the others allow, and says once at its load which part
// it lacks.
TEST_F(SpinnerTest, ASpinnerLackingAPartDoesWithoutIt) {
  struct Row {
    const char* missing;
    unsigned parts;
    std::vector<std::string> steps;
    float value;
    std::string shown;
    Lines told;
  };
  const Row rows[] = {
      {"EditBox", kButtonUp | kButtonDown, {"down", "value 0.5", "down"}, 0.51f, "(no edit box)",
       Join({kStepTold, kStepTold})},
      {"ButtonUp", kEditBox | kButtonDown, {"up", "down", "type 0.75"}, 0.75f, "0.75", kStepTold},
      {"ButtonDown", kEditBox | kButtonUp, {"down", "up"}, -0.01f, "-0.0100", kStepTold},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.missing);
    LoadSpinner("", row.parts);
    ASSERT_FALSE(HasFatalFailure());
    Run(row.steps);
    EXPECT_FLOAT_EQ(SpinnerValue(), row.value);
    EXPECT_EQ(Shown(Spinner()), row.shown);
    EXPECT_THAT(Heard(), ElementsAreArray(row.told));
    ASSERT_EQ(LoggedLinesWith("has no child"), 1);
    EXPECT_EQ(LoggedLinesWith(std::string("\"Spinner\" has no child \"") + row.missing + "\""), 1);
    Unload();
  }
}

// ---- The test panel -----------------------------------------------------------------------------

namespace {

std::string TextGrob(const char* name, float x, float y) {
  return "<Grob template=\"DefaultText.grobtemplate.qxx\" name=\"" + std::string(name) + "\">\n" +
         "  <P n=\"p3Position\" t=\"p3\" v=\"" + std::to_string(x) + " " + std::to_string(y) + " 0\"/>\n</Grob>\n";
}

// The panel's parts that it shows from and into.
enum PanelParts : unsigned { kSlider = 1, kSliderText = 2, kSpinner = 4, kSpinnerText = 8, kAllShown = 15 };

// "Panel" at (0, 0) in the owner, 380 x 200: the shipped slider at (10, 10) holding 0.25 (its
// knob, 16 x 16, from x 10 to 194), the spinner at (10, 50) holding -0.5, and the two texts.
std::string TestPanel(const std::string& more, unsigned parts = kAllShown) {
  std::string text = "<Grob class=\"Wexel::CPanelContainer\" name=\"Panel\">\n" + std::string(kGUIComponent) +
                     "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"380\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"200\"/>\n"
                     "  <Object n=\"soEventProcessor\" class=\"Wexel::CTestPanelEventProcessor\"/>\n" +
                     more + "  <Sub>\n";
  if (parts & kSlider) {
    text += "<Grob template=\"Dat/GUI/Grobs/Instances/Widgets/Slider.Grob.qxx\" name=\"Slider\">\n"
            "  <P n=\"p3Position\" t=\"p3\" v=\"10 10 0\"/>\n" +
            FloatProperty("SliderData.fValue", 0.25f) + "</Grob>\n";
  }
  if (parts & kSpinner) text += SpinnerGrob(10, 50, FloatProperty(kValue, -0.5f));
  if (parts & kSliderText) text += TextGrob("SliderText", 220, 10);
  if (parts & kSpinnerText) text += TextGrob("SpinnerText", 220, 50);
  return text + "  </Sub>\n</Grob>\n";
}

}  // namespace

class TestPanelTest : public SpinnerUser {
protected:
  void LoadPanel(const std::string& more = "", unsigned parts = kAllShown) {
    LoadOwner({TestPanel(more, parts)});
  }
  IGrob* Panel() { return Find("Panel"); }
  std::string TextOf(const char* name) {
    IGrob* text = Find(std::string("Panel/") + name);
    return text != nullptr ? Value<std::string>(text, "sText") : "(none)";
  }
  // The user's hand on the spinner at (10, 50) of the panel.
  void RunSpinner(const std::vector<std::string>& steps) { Run(Find("Panel/Spinner"), 10, 50, steps); }
  // The slider's knob dragged by `dx` (184 a full track).
  void DragKnob(Long dx) {
    IGrob* knob = Find("Panel/Slider/SliderButton");
    ASSERT_NE(knob, nullptr);
    const auto place = Value<Math::CPoint3f>(knob, "p3Position");
    const Long x = kOwnerX + 10 + static_cast<Long>(place.x) + 8, y = kOwnerY + 10 + 8;
    SendMouse(Mouse::eMouseMove, x, y);
    SendMouse(Mouse::eLButtonDown, x, y);
    SendMouse(Mouse::eMouseMove, x + dx, y);
    SendMouse(Mouse::eLButtonUp, x + dx, y);
  }
};

TEST_F(TestPanelTest, ItsTextsShowTheSliderAndTheSpinnerFromTheStart) {
  LoadPanel();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(TextOf("SliderText"), "0.2500");
  EXPECT_EQ(TextOf("SpinnerText"), "-0.5000");
  EXPECT_EQ(LoggedLinesWith("has no child"), 0);
}

// The spinner's "SpinnerChange" is the panel's "SpinnerChangeValue" by its first eight
// characters: a click on a spinner's button refreshes the texts, as a drag of the slider does.
TEST_F(TestPanelTest, TheUsersStepsAndDragsShowInTheTexts) {
  LoadPanel();
  ASSERT_FALSE(HasFatalFailure());
  RunSpinner({"down"});
  EXPECT_EQ(TextOf("SpinnerText"), "-0.4900");
  RunSpinner({"up", "up"});
  EXPECT_EQ(TextOf("SpinnerText"), "-0.5100");
  DragKnob(46);
  EXPECT_FLOAT_EQ(Value<float>(Find("Panel/Slider"), "SliderData.fValue"), 0.5f);
  EXPECT_EQ(TextOf("SliderText"), "0.5000");
}

// Only the slider's and the spinner's reports refresh the texts, and only while the panel is
// enabled. The spinner's value written from outside is not reported by the spinner.
TEST_F(TestPanelTest, OnlyTheValueReportsOfAnEnabledPanelRefreshTheTexts) {
  struct Row {
    const char* message;
    bool disabled;
    std::string spinnerText;
  };
  const Row rows[] = {
      {"SpinnerChangeValue", false, "0.7500"}, {"SliderMove", false, "0.7500"}, {"ButtonUp", false, "-0.5000"},
      {"ButtonDown", false, "-0.5000"},        {"Checked", false, "-0.5000"},   {"Unchecked", false, "-0.5000"},
      {"SliderMove", true, "-0.5000"},         {"SpinnerChangeValue", true, "-0.5000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.message) + (row.disabled ? ", disabled" : ""));
    LoadPanel(BoolProperty("LocalState.bDisabled", row.disabled));
    ASSERT_FALSE(HasFatalFailure());
    Find("Panel/Spinner")->SetProperty(kValue, 0.75f);
    EXPECT_EQ(TextOf("SpinnerText"), "-0.5000");
    Panel()->Invoke(row.message, Id(Find("Panel/Spinner")));
    EXPECT_EQ(TextOf("SpinnerText"), row.spinnerText);
    Unload();
  }
}

// Without one of the four parts it shows from and into, the panel shows what the others allow,
// and says once at its load which part it lacks.
TEST_F(TestPanelTest, APanelLackingAPartDoesWithoutIt) {
  struct Row {
    const char* missing;
    unsigned parts;
    std::string sliderText, spinnerText;
  };
  const Row rows[] = {
      {"Slider", kAllShown & ~kSlider, "", "-0.4900"},
      {"SliderText", kAllShown & ~kSliderText, "(none)", "-0.4900"},
      {"Spinner", kAllShown & ~kSpinner, "0.5000", ""},
      {"SpinnerText", kAllShown & ~kSpinnerText, "0.5000", "(none)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.missing);
    LoadPanel("", row.parts);
    ASSERT_FALSE(HasFatalFailure());
    if (row.parts & kSpinner) RunSpinner({"down"});
    if (row.parts & kSlider) DragKnob(46);
    EXPECT_EQ(TextOf("SliderText"), row.sliderText);
    EXPECT_EQ(TextOf("SpinnerText"), row.spinnerText);
    ASSERT_EQ(LoggedLinesWith("has no child"), 1);
    EXPECT_EQ(LoggedLinesWith(std::string("\"Panel\" has no child \"") + row.missing + "\""), 1);
    Unload();
  }
}

// ---- The shipped files --------------------------------------------------------------------------

// The shipped spinner and test panel under the window manager, their edit box the real one: a
// click gives it the keyboard focus, and typed characters come as the window layer sends them.
class ShippedSpinnerTest : public HeldWidgetTest {
protected:
  // The spinner's parts from its top left: the edit box 80 x 24, "ButtonUp" (80, 0) to (96, 11),
  // "ButtonDown" (80, 13) to (96, 24).
  void ClickUp(int spinnerX, int spinnerY) { Click(spinnerX + 88, spinnerY + 6); }
  void ClickDown(int spinnerX, int spinnerY) { Click(spinnerX + 88, spinnerY + 18); }
  // A click right of the edit box's text puts the caret after it; each Backspace takes one off.
  void TypeOver(int spinnerX, int spinnerY, std::size_t erase, const std::string& text) {
    Click(spinnerX + 76, spinnerY + 12);
    for (std::size_t i = 0; i < erase; ++i) SendKey(Keyboard::eCharacter, 8);
    for (char c : text) SendKey(Keyboard::eCharacter, static_cast<Byte>(c));
  }
  static std::string EditText(IGrob* spinner) { return Value<std::string>(ChildNamed(spinner, "EditBox"), kText); }
};

TEST_F(ShippedSpinnerTest, TheShippedSpinnerStepsWithItsButtonsAndTakesWhatIsTyped) {
  std::vector<HeardMessage> heard;
  holder->AddProcessor(Make<CRecorder>(heard, kSpinnerOwnerMessages));
  AutoPtr<IGrob> spinner = PlaceWidget("Spinner.Grob.qxx", "Speed", 300, 200);
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(EditText(spinner), "0.0000");
  ClickDown(300, 200);
  EXPECT_EQ(EditText(spinner), "0.0100");
  ClickUp(300, 200);
  ClickUp(300, 200);
  EXPECT_FLOAT_EQ(Value<float>(spinner, kValue), -0.01f);
  EXPECT_EQ(EditText(spinner), "-0.0100");
  EXPECT_EQ(heard.size(), 3u);
  // What the user types is read at each edit; the text stays as typed and the owner hears nothing.
  const struct {
    const char* typed;
    float value;
  } rows[] = {{"5", 5}, {"abc", 0}, {"0.5abc", 0.5f}};
  std::size_t shown = EditText(spinner).size();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    TypeOver(300, 200, shown, row.typed);
    EXPECT_EQ(EditText(spinner), row.typed);
    EXPECT_FLOAT_EQ(Value<float>(spinner, kValue), row.value);
    shown = std::string(row.typed).size();
  }
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(WarningsNaming("has no child"), 0);
  Remove(spinner);
}

TEST_F(ShippedSpinnerTest, TheShippedTestPanelShowsItsSlidersAndSpinnersValues) {
  AutoPtr<IGrob> panel = PlaceWidget("TestPanel.Grob.qxx", "Tests", 100, 100);
  ASSERT_NE(panel, nullptr);
  const auto shown = [&](const char* text) { return Value<std::string>(ChildNamed(panel, text), "sText"); };
  EXPECT_EQ(shown("SliderText"), "0.0000");
  EXPECT_EQ(shown("SpinnerText"), "0.0000");
  // The spinner at (20, 110) of the panel; the slider's knob, 16 x 16, at (20, 76) for value 0.
  ClickDown(120, 210);
  EXPECT_EQ(shown("SpinnerText"), "0.0100");
  MoveTo(128, 184);
  SendMouse(Mouse::eLButtonDown, 128, 184);
  MoveTo(128 + 92, 184);
  SendMouse(Mouse::eLButtonUp, 128 + 92, 184);
  EXPECT_EQ(shown("SliderText"), "0.5000");
  EXPECT_EQ(shown("SpinnerText"), "0.0100");
  EXPECT_EQ(WarningsNaming("has no child"), 0);
  Remove(panel);
}
