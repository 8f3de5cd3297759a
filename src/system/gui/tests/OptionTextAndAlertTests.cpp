// The option text (its texts stepped by its buttons and set by messages, shown in its text child)
// and the alert box (closed by its buttons, also while modal; its text and image), both built on
// their shipped files and clicked through the window manager.
#include <gmock/gmock.h>

#include <sstream>

#include "HeldWidgetTest.h"

using namespace WexelTesting;
using Varnoth::Voxadel::IGrob;

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << " " << c.g << " " << c.b; }

Rgb At(const Render::CFrameImage& frame, int x, int y) {
  const std::uint8_t* p = frame.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// The face textures, as the texture generator makes them.
const Rgb kNormalFace{40, 80, 200}, kDownOverFace{200, 100, 0}, kWhite{255, 255, 255};

// The right-most column of [left, right) holding a white pixel in rows [top, bottom), or -1.
int RightmostWhite(const Render::CFrameImage& frame, int left, int top, int right, int bottom) {
  for (int x = right - 1; x >= left; --x) {
    for (int y = top; y < bottom; ++y) {
      if (At(frame, x, y) == kWhite) return x;
    }
  }
  return -1;
}

}  // namespace

// ---- The option text ----------------------------------------------------------------------------

class OptionTextTest : public HeldWidgetTest {
protected:
  void TearDown() override {
    texts.clear();
    Remove(option);
    HeldWidgetTest::TearDown();
  }

  // The shipped option text at (300, 200): "PreviousButton" covers x 300 to 330, "NextButton"
  // x 470 to 500, both y 200 to 230.
  void PlaceOption() {
    option = PlaceWidget("OptionText.Grob.qxx", "Quality", 300, 200);
    ASSERT_NE(option, nullptr);
    Listen();
  }
  void Listen() {
    changes = Make<CGUIEventLog>();
    changes->Listen(option, {"geSelectionChanged"});
  }

  // A grob whose "sName" is the text, as the messages take their texts.
  Long Named(const std::string& text) {
    AutoPtr<IGrob> grob = MakeGrob();
    grob->SetInstanceName(text.c_str());
    texts.push_back(grob);
    return static_cast<Long>(grob->GetInstanceID());
  }

  // "add <text>", "select <text>", "next", "previous", "clear", "add-unknown" (a parameter naming
  // no grob), "disable".
  void Run(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      std::istringstream words(step);
      std::string verb, text;
      words >> verb >> text;
      if (verb == "add") option->Invoke("AddItem", Named(text));
      if (verb == "select") option->Invoke("SelectItem", Named(text));
      if (verb == "next") option->Invoke("NextItem", 0);
      if (verb == "previous") option->Invoke("PreviousItem", 0);
      if (verb == "clear") option->Invoke("ClearList", 0);
      if (verb == "add-unknown") option->Invoke("AddItem", 0);
      if (verb == "disable") option->SetProperty("LocalState.bDisabled", true);
    }
  }

  // Found by name: a click brings the clicked button to the front of the option text's children.
  std::string Shown() { return Value<std::string>(FindBelow(option, "ItemText"), "sText"); }

  AutoPtr<IGrob> option;
  AutoPtr<CGUIEventLog> changes;
  std::vector<AutoPtr<IGrob>> texts;
};

// Each case on a new option text: the selected index and text it publishes, the text its text
// child shows, and how many times "geSelectionChanged" was thrown.
TEST_F(OptionTextTest, MessagesFillAndStepTheTextsWithoutWrappingAround) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    Long index;
    const char* text;
    std::size_t changes;
  };
  const Case cases[] = {
      {"a new option text", {}, -1, "", 0},
      {"the first text added is selected, the others append silently", {"add Low", "add Medium", "add High"}, 0, "Low", 1},
      {"next past the last stays on it and still throws", {"add Low", "add High", "next", "next", "next"}, 1, "High", 4},
      {"previous below the first stays on it and still throws", {"add Low", "add High", "next", "previous", "previous"}, 0,
       "Low", 4},
      {"next on an empty list", {"next"}, -1, "", 1},
      {"previous on an empty list", {"previous"}, -1, "", 1},
      {"clear, then next", {"add Low", "clear", "next"}, -1, "", 3},
      {"a text that is not in the list changes nothing", {"add Low", "add High", "select Ultra"}, 0, "Low", 1},
      {"select picks the text", {"add Low", "add High", "select High"}, 1, "High", 2},
      {"with duplicates the last stays, one throw per match", {"add Low", "add High", "add Low", "select Low"}, 2, "Low", 3},
      {"a parameter naming no grob does nothing", {"add-unknown"}, -1, "", 0},
      {"a disabled option text still takes its messages", {"disable", "add Low", "add High", "next"}, 1, "High", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceOption();
    Run(c.steps);
    EXPECT_EQ(Value<Long>(option, "OptionTextData.iSelectedItem"), c.index);
    EXPECT_EQ(Value<std::string>(option, "OptionTextData.sSelectedItemText"), c.text);
    EXPECT_EQ(Shown(), c.text);
    EXPECT_EQ(changes->heard.size(), c.changes);
    Remove(option);
  }
}

// The two buttons, clicked in the window, step through the texts shown in the text child; every
// click throws, also at either end.
TEST_F(OptionTextTest, ItsButtonsCycleTheTextsShownInItsTextChild) {
  PlaceOption();
  Run({"add Low", "add Medium", "add High"});
  changes->heard.clear();
  struct Press {
    const char* button;
    Long x;
    const char* shown;
  };
  const Press presses[] = {{"next", 485, "Medium"}, {"next", 485, "High"},     {"next", 485, "High"},
                          {"previous", 315, "Medium"}, {"previous", 315, "Low"}, {"previous", 315, "Low"}};
  std::size_t clicked = 0;
  for (const Press& press : presses) {
    Click(press.x, 215);
    ++clicked;
    EXPECT_EQ(Shown(), press.shown) << press.button << " " << clicked;
    EXPECT_EQ(changes->heard.size(), clicked);
  }
  // Between the buttons lies the text, which takes no clicks.
  Click(400, 215);
  EXPECT_EQ(changes->heard.size(), clicked);
  // The text shows between the buttons, which wear their faces.
  DrawFrame();
  const Render::CFrameImage frame = ReadFrame("OptionText.png");
  EXPECT_GE(RightmostWhite(frame, 330, 200, 470, 230), 330);
  EXPECT_EQ(At(frame, 302, 202), kNormalFace);
  EXPECT_EQ(At(frame, 497, 227), kNormalFace);
}

// An option text without its parts says so once for each and is still driven by messages.
TEST_F(OptionTextTest, WithoutItsPartsItWarnsOnceForEachAndStillPublishes) {
  option = LoadIntoHolder(R"(<Grob class="Wexel::CPanelContainer" name="Bare">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Wexel::COptionTextEventProcessor"/>
</Grob>
)");
  ASSERT_NE(option, nullptr);
  Listen();
  for (const char* part : {"\"NextButton\"", "\"PreviousButton\"", "\"ItemText\""}) {
    EXPECT_EQ(WarningsNaming(std::string("\"Bare\" has no child ") + part), 1) << part;
  }
  Run({"add Low", "add High", "next"});
  EXPECT_EQ(Value<std::string>(option, "OptionTextData.sSelectedItemText"), "High");
  EXPECT_EQ(changes->heard.size(), 2u);
}

// The base's RemoveProperties is kept: the two properties stay when the behaviour goes.
TEST_F(OptionTextTest, ItsPropertiesStayWhenItsBehaviourGoes) {
  PlaceOption();
  Run({"add Low"});
  option->SetProperty("soEventProcessor", "");
  EXPECT_TRUE(option->ExistProperty("OptionTextData.iSelectedItem", nullptr));
  EXPECT_EQ(Value<std::string>(option, "OptionTextData.sSelectedItemText"), "Low");
  // Its limits are kept, not enforced: "nothing selected" lies below them.
  Long min = 1, max = 0;
  EXPECT_TRUE(option->GetPropertyLimits(option->GetPropertyHandle("OptionTextData.iSelectedItem"), min, max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 100);
}

// ---- The alert box ------------------------------------------------------------------------------

class AlertTest : public HeldWidgetTest {
protected:
  // The shipped alert at (352, 300): "ButtonOK" covers x 400 to 496 and "ButtonCANCEL" x 528 to
  // 624, both y 404 to 434; the image x 368 to 416, y 316 to 364; the text x 432 to 656, y 316
  // to 376. A push button "Outside" stands at (100, 100), 96 x 30, outside the alert.
  static constexpr Long kOkX = 440, kCancelX = 570, kButtonsY = 420;

  void TearDown() override {
    Remove(outside);
    Remove(alert);
    HeldWidgetTest::TearDown();
  }

  void PlaceAlert(const std::string& more = "") {
    outside = PlaceWidget("PushButton.Grob.qxx", "Outside", 100, 100);
    alert = PlaceWidget("AlertWindow.Grob.qxx", "Confirm", 352, 300, more);
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(outside, nullptr);
    Listen();
  }
  void Listen() {
    events = Make<CGUIEventLog>();
    events->Listen(alert, {"geStartModal", "geEndModal", "geDisabled", "geEnabled", "geVisible", "geInvisible",
                           "geOKButton", "geCancelButton"});
    if (outside != nullptr) events->Listen(outside, {"gePressedButton", "geReleasedButton"});
  }

  AutoPtr<IGrob> alert;
  AutoPtr<IGrob> outside;
  AutoPtr<CGUIEventLog> events;
};

// A click on either button closes the alert: disabled, then hidden, then a modal run ends
// (the capture goes, "geEndModal") before the button's own event is thrown on the alert. While
// modal, a click outside the alert reaches nothing there; once closed, a second click does nothing.
TEST_F(AlertTest, ItsButtonsCloseItAndAModalRunEndsBeforeTheButtonsEvent) {
  struct Case {
    const char* what;
    bool modal;
    Long x;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"OK, modal", true, kOkX, {"geStartModal", "geDisabled", "geInvisible", "geEndModal", "geOKButton"}},
      {"Cancel, modal", true, kCancelX, {"geStartModal", "geDisabled", "geInvisible", "geEndModal", "geCancelButton"}},
      {"OK", false, kOkX, {"geDisabled", "geInvisible", "geOKButton"}},
      {"Cancel", false, kCancelX, {"geDisabled", "geInvisible", "geCancelButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceAlert();
    if (c.modal) {
      alert->Invoke("DoModalMsg", WindowManagerId());
      EXPECT_TRUE(EventManagerCaptures());
      Click(140, 115);  // on "Outside"
      EXPECT_FALSE(Value<bool>(outside, "ButtonData.bPressed"));
      EXPECT_TRUE(EventManagerCaptures());
    }
    Click(c.x, kButtonsY);
    EXPECT_EQ(events->heard, c.heard);
    EXPECT_FALSE(EventManagerCaptures());
    EXPECT_TRUE(Value<bool>(alert, "LocalState.bDisabled"));
    EXPECT_FALSE(Value<bool>(alert, "LocalState.bVisible"));
    Click(c.x, kButtonsY);
    EXPECT_EQ(events->heard, c.heard) << "a second click";
    // Once closed, the rest of the screen takes clicks again.
    Click(140, 115);
    EXPECT_THAT(events->heard, ::testing::IsSupersetOf({"gePressedButton", "geReleasedButton"}));
    Remove(outside);
    Remove(alert);
  }
}

// A disabled alert takes no message at all, its own or the base's.
TEST_F(AlertTest, ADisabledAlertIgnoresEveryMessage) {
  PlaceAlert();
  alert->SetProperty("LocalState.bDisabled", true);
  events->heard.clear();
  for (const char* message : {"OkButtonUp", "CancelButtonUp", "DoModalMsg", "ShowMsg", "HideMsg", "MouseInMsg"}) {
    alert->Invoke(message, WindowManagerId());
    EXPECT_TRUE(events->heard.empty()) << message;
  }
  EXPECT_FALSE(EventManagerCaptures());
  EXPECT_TRUE(Value<bool>(alert, "LocalState.bDisabled"));
  EXPECT_TRUE(Value<bool>(alert, "LocalState.bVisible"));
  EXPECT_FALSE(Value<bool>(alert, "LocalState.bInBBox"));
}

// A button that throws "geButtonUp" is heard by that event, not by "geReleasedButton".
TEST_F(AlertTest, AButtonThrowingItsOwnButtonUpIsHeardByIt) {
  alert = LoadIntoHolder(R"(<Grob class="Wexel::CPanelContainer" name="Own">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Wexel::CAlertWindowEventProcessor"/>
  <Sub>
    <Grob name="ButtonOK">
      <Use component="GUIGrob.GrobComponent.qxx"/>
      <Event n="geButtonUp" component="BaseGrob.GrobComponent.qxx"/>
      <Event n="geReleasedButton" component="BaseGrob.GrobComponent.qxx"/>
    </Grob>
  </Sub>
</Grob>
)");
  ASSERT_NE(alert, nullptr);
  Listen();
  IGrob* button = Child(alert, 0);
  ULong released = 0, up = 0;
  ASSERT_TRUE(button->ExistEvent("geReleasedButton", &released));
  ASSERT_TRUE(button->ExistEvent("geButtonUp", &up));
  button->ThrowEvent(released, static_cast<Long>(button->GetInstanceID()));
  EXPECT_TRUE(events->heard.empty());
  button->ThrowEvent(up, static_cast<Long>(button->GetInstanceID()));
  EXPECT_EQ(events->heard, (std::vector<std::string>{"geDisabled", "geInvisible", "geOKButton"}));
}

// Every child named as a button closes the alert, not only the last of that name.
TEST_F(AlertTest, EachOfTwoButtonsOfOneNameClosesIt) {
  const std::string file = R"(<Grob class="Wexel::CPanelContainer" name="Twice">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Wexel::CAlertWindowEventProcessor"/>
  <Sub>
    <Grob name="ButtonOK"><Use component="GUIGrob.GrobComponent.qxx"/><Event n="geReleasedButton" component="BaseGrob.GrobComponent.qxx"/></Grob>
    <Grob name="ButtonOK"><Use component="GUIGrob.GrobComponent.qxx"/><Event n="geReleasedButton" component="BaseGrob.GrobComponent.qxx"/></Grob>
  </Sub>
</Grob>
)";
  for (ULong which : {0u, 1u}) {
    SCOPED_TRACE(which);
    alert = LoadIntoHolder(file);
    ASSERT_NE(alert, nullptr);
    Listen();
    IGrob* button = Child(alert, which);
    ULong released = 0;
    ASSERT_TRUE(button->ExistEvent("geReleasedButton", &released));
    button->ThrowEvent(released, static_cast<Long>(button->GetInstanceID()));
    EXPECT_EQ(events->heard, (std::vector<std::string>{"geDisabled", "geInvisible", "geOKButton"}));
    Remove(alert);
  }
}

// An alert without its text says so once, and still closes from its buttons; its text property
// then shows nothing anywhere.
TEST_F(AlertTest, AnAlertWithoutItsTextWarnsOnceAndStillWorks) {
  alert = LoadIntoHolder(R"(<Grob class="Wexel::CPanelContainer" name="Textless">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="p3Position" t="p3" v="352 300 0"/>
  <P n="ControlSize.fHScale" t="f" v="320"/><P n="ControlSize.fVScale" t="f" v="150"/>
  <Object n="soEventProcessor" class="Wexel::CAlertWindowEventProcessor"/>
  <Sub>
    <Grob template="Dat/GUI/Grobs/Instances/Widgets/PushButton.Grob.qxx" name="ButtonOK">
      <P n="p3Position" t="p3" v="48 104 0"/>
    </Grob>
    <Grob template="Dat/GUI/Grobs/Instances/Widgets/PushButton.Grob.qxx" name="ButtonCANCEL">
      <P n="p3Position" t="p3" v="176 104 0"/>
    </Grob>
    <Grob name="AlertImage"><Use component="GUIGrob.GrobComponent.qxx"/>
      <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
        <Object n="soShader0" kind="702" v="Dat/Shaders/GUITexture.fx"><P n="bitmap" t="so" kind="701" v="Dat/GUI/Textures/ButtonNormal.tga"/></Object>
      </Object>
    </Grob>
  </Sub>
</Grob>
)");
  ASSERT_NE(alert, nullptr);
  Listen();
  EXPECT_EQ(WarningsNaming("has no child"), 1);
  EXPECT_EQ(WarningsNaming("\"Textless\" has no child \"AlertText\""), 1);
  EXPECT_EQ(Value<std::string>(alert, "AlertWindowData.sAlertText"), "WARNING!!!");
  EXPECT_EQ(ErrorOf([&] { alert->SetProperty("AlertWindowData.sAlertText", "Disk full"); }), "<no error>");
  alert->Invoke("DoModalMsg", WindowManagerId());
  Click(kOkX, kButtonsY);
  EXPECT_EQ(events->heard, (std::vector<std::string>{"geStartModal", "geDisabled", "geInvisible", "geEndModal", "geOKButton"}));
  EXPECT_FALSE(EventManagerCaptures());
}

// A new alert shows "WARNING!!!" in its text until its text property is written.
TEST_F(AlertTest, ItShowsWarningUntilItsTextIsWritten) {
  PlaceAlert();
  IGrob* text = FindBelow(alert, "AlertText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Value<std::string>(alert, "AlertWindowData.sAlertText"), "WARNING!!!");
  EXPECT_EQ(Value<std::string>(text, "sText"), "WARNING!!!");
  DrawFrame();
  const int warningEnd = RightmostWhite(ReadFrame("AlertWarning.png"), 432, 316, 656, 376);
  EXPECT_GT(warningEnd, 432 + 60) << "the whole word drawn";

  alert->SetProperty("AlertWindowData.sAlertText", "!");
  EXPECT_EQ(Value<std::string>(text, "sText"), "!");
  DrawFrame();
  const int markEnd = RightmostWhite(ReadFrame("AlertWritten.png"), 432, 316, 656, 376);
  EXPECT_GE(markEnd, 432) << "the new text drawn";
  EXPECT_LT(markEnd, 432 + 20) << "the old text gone";
}

// The image child shows the texture "AlertWindowData.sAlertImage" names; a file that does not
// load is a clear error, and the alert keeps its image.
TEST_F(AlertTest, ItsImageFollowsItsImagePropertyAndKeepsItWhenAFileDoesNotLoad) {
  PlaceAlert();
  IGrob* image = FindBelow(alert, "AlertImage");
  ASSERT_NE(image, nullptr);
  const char* kBitmap = "ControlForms.soRepresentationNormal.soShader0.bitmap";
  EXPECT_EQ(Value<std::string>(alert, "AlertWindowData.sAlertImage"), "Dat/GUI/Textures/ButtonDownOver.tga");
  DrawFrame();
  EXPECT_EQ(At(ReadFrame("AlertImage.png"), 392, 340), kDownOverFace);

  alert->SetProperty("AlertWindowData.sAlertImage", "Dat/GUI/Textures/ButtonNormal.tga");
  EXPECT_EQ(Value<std::string>(image, kBitmap), "Dat/GUI/Textures/ButtonNormal.tga");
  DrawFrame();
  EXPECT_EQ(At(ReadFrame("AlertImage.png"), 392, 340), kNormalFace);

  const std::string error =
      ErrorOf([&] { alert->SetProperty("AlertWindowData.sAlertImage", "Dat/GUI/Textures/NoSuchImage.tga"); });
  EXPECT_THAT(error, ::testing::HasSubstr("NoSuchImage.tga"));
  EXPECT_EQ(Value<std::string>(alert, "AlertWindowData.sAlertImage"), "Dat/GUI/Textures/ButtonNormal.tga");
  EXPECT_EQ(Value<std::string>(image, kBitmap), "Dat/GUI/Textures/ButtonNormal.tga");
  DrawFrame();
  EXPECT_EQ(At(ReadFrame("AlertImage.png"), 392, 340), kNormalFace);
}

// The alert's properties are its two own only, and go with its behaviour.
TEST_F(AlertTest, ItsTwoPropertiesGoWithItsBehaviour) {
  PlaceAlert();
  alert->SetProperty("soEventProcessor", "");
  EXPECT_FALSE(alert->ExistProperty("AlertWindowData.sAlertText", nullptr));
  EXPECT_FALSE(alert->ExistProperty("AlertWindowData.sAlertImage", nullptr));
  EXPECT_TRUE(alert->ExistProperty("LocalState.bVisible", nullptr));
}
