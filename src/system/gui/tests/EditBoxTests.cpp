// The edit box built on its shipped files, in a panel under the window manager whose behaviour
// routes the window's mouse and keys: a click gives it the focus, and characters and keys arrive
// as the window layer sends them, through the GUI event manager and the window manager's routing
// to the focus grob. The panel hears "TextChanged" and the box's "geTextChanged", each written
// down with the box's "EditBoxData.sText" as it is at that moment.
#include <gmock/gmock.h>

#include <cmath>

#include "HeldWidgetTest.h"
#include "Wexel/GUIWorld.h"
#include "Wexel/IGUIText.h"
#include "support/ErrorText.h"

using namespace WexelTesting;
using Varnoth::Voxadel::IGrob;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

using Lines = std::vector<std::string>;

// Windows key codes, and the characters the window layer makes of Ctrl+letter.
enum : Byte { kShift = 16, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46 };
enum : Byte { kCopy = 3, kBackspace = 8, kTab = 9, kEnter = 13, kPaste = 22, kCut = 24, kEscape = 27 };
constexpr Byte kCircumflex = 0x5E;

struct Step {
  Long type;
  Byte key;
};
using Steps = std::vector<Step>;

Steps Chars(const std::string& text) {
  Steps steps;
  for (char c : text) steps.push_back({Kelm::CKeybdMsgNotificationInfo::eCharacter, static_cast<Byte>(c)});
  return steps;
}
Steps Char(Byte c) { return {{Kelm::CKeybdMsgNotificationInfo::eCharacter, c}}; }
Steps Keys(std::initializer_list<Byte> keys) {
  Steps steps;
  for (Byte key : keys) steps.push_back({Kelm::CKeybdMsgNotificationInfo::eKeyDown, key});
  return steps;
}
// The keys with Shift held down around them.
Steps Shifted(std::initializer_list<Byte> keys) {
  Steps steps = Keys({kShift});
  for (const Step& step : Keys(keys)) steps.push_back(step);
  steps.push_back({Kelm::CKeybdMsgNotificationInfo::eKeyUp, kShift});
  return steps;
}
Steps Then(std::initializer_list<Steps> parts) {
  Steps steps;
  for (const Steps& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

// What the panel hears of one edit: "TextChanged" and then "geTextChanged", both with `text`.
Lines Told(std::initializer_list<const char*> texts) {
  Lines lines;
  for (const char* text : texts) {
    lines.push_back(std::string("TextChanged ") + text);
    lines.push_back(std::string("geTextChanged ") + text);
  }
  return lines;
}

// Writes down the messages the box sends its parent, with the box's text at that moment.
class CTextChangeRecorder : public Voxadel::CBaseBehaviorProcessor {
public:
  explicit CTextChangeRecorder(Lines& heard) : m_heard(heard) {
    AddMessage("TextChanged");
    AddMessage("OnTextChanged");
  }
  const char* GetName() override { return "TextChangeRecorder"; }

protected:
  void OnMessage(ULong index, Long parameter) override {
    IGrob* box = Voxadel::RunningGrobManager()->GetGrobByInstanceID(static_cast<ULong>(parameter));
    std::string text = "<no box>";
    if (box != nullptr) box->GetProperty("EditBoxData.sText", text);
    m_heard.push_back((index == 0 ? "TextChanged " : "geTextChanged ") + text);
  }

private:
  Lines& m_heard;
};

constexpr const char* kAttachEvent = "  <Attach event=\"geTextChanged\" target=\"..\" message=\"OnTextChanged\"/>\n";

std::string MaxLength(Long length) {
  return "  <P n=\"EditBoxData.iMaxLength\" t=\"i\" v=\"" + std::to_string(length) + "\"/>\n";
}

std::string TextProperty(const std::string& text) { return "  <P n=\"EditBoxData.sText\" t=\"s\" v=\"" + text + "\"/>\n"; }

}  // namespace

class EditBoxTest : public HeldWidgetTest {
protected:
  // The box's place in the holder (which fills the window); its text starts 4 right and 3 down.
  static constexpr int kBoxX = 100;
  static constexpr int kBoxY = 100;

  void SetUp() override {
    HeldWidgetTest::SetUp();
    if (HasFatalFailure()) return;
    holder->AddProcessor(Make<CTextChangeRecorder>(heard));
    Wexel::SetClipBoardText("");
  }
  void TearDown() override {
    Remove(box);
    Remove(other);
    HeldWidgetTest::TearDown();
  }

  // The box on `file`, at (100, 100), clicked on its left edge: focused, caret at 0.
  void PlaceBox(const std::string& more = "", const char* file = "EditBox.Grob.qxx") {
    Remove(box);
    box = PlaceWidget(file, "Box", kBoxX, kBoxY, more + kAttachEvent);
    ASSERT_NE(box, nullptr);
    Click(kBoxX + 1, kBoxY + 12);
    heard.clear();
  }
  void Send(const Steps& steps) {
    for (const Step& step : steps) SendKey(step.type, step.key);
  }

  std::string Text(IGrob* grob = nullptr) {
    std::string text;
    (grob != nullptr ? grob : box.Get())->GetProperty("EditBoxData.sText", text);
    return text;
  }
  // The box's (or `grob`'s) sub-grob of that "sName".
  IGrob* Part(const char* name, IGrob* grob = nullptr) {
    auto* container = As<Voxadel::IGrobContainer>(grob != nullptr ? grob : box.Get());
    for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
      std::string childName;
      if (container->GetSubGrob(i)->GetProperty("sName", childName) && childName == name) return container->GetSubGrob(i);
    }
    return nullptr;
  }
  std::string Shown() {
    std::string shown;
    Part("Text")->GetProperty("sText", shown);
    return shown;
  }
  Math::CPoint3f PositionOf(IGrob* grob) {
    Math::CPoint3f position;
    grob->GetProperty("p3Position", position);
    return position;
  }
  bool Visible(IGrob* grob) {
    bool visible = false;
    grob->GetProperty("LocalState.bVisible", visible);
    return visible;
  }
  float Width(IGrob* grob) {
    float width = 0;
    grob->GetProperty("fWidth", width);
    return width;
  }
  // Where the text's font puts the place after `n` characters of what the text grob shows, in
  // base units from the box's origin.
  float FontX(std::size_t n) { return PositionOf(Part("Text")).x + FontPlace(n).first; }
  float Height(IGrob* grob) {
    float height = 0;
    grob->GetProperty("fHeight", height);
    return height;
  }
  // The font's place after `n` characters of the shown text, in base units from the text's corner.
  std::pair<float, float> FontPlace(std::size_t n) {
    auto* text = As<Wexel::IGUIText>(Part("Text"));
    Long x = 0, y = 0;
    text->GetFont()->GetPositionAfter(Shown().c_str(), text->GetTextParams(), static_cast<ULong>(n), x, y);
    float horizontal = 1, vertical = 1;
    wm->GetScale(horizontal, vertical);
    return {std::trunc(static_cast<float>(x) / horizontal), std::trunc(static_cast<float>(y) / vertical)};
  }
  float LineHeight() {
    auto* text = As<Wexel::IGUIText>(Part("Text"));
    float horizontal = 1, vertical = 1;
    wm->GetScale(horizontal, vertical);
    return std::trunc(static_cast<float>(text->GetFont()->GetLineHeight(text->GetTextParams()->lineSpacing)) / vertical);
  }
  float CaretX() { return PositionOf(Part("Cursor")).x; }

  AutoPtr<IGrob> box;
  AutoPtr<IGrob> other;
  Lines heard;
};

// ---- Editing ----------------------------------------------------------------------------------

TEST_F(EditBoxTest, TypedCharactersAndEditingKeysEditTheTextMoveTheCaretAndTellTheOwnerAroundEachEdit) {
  struct Case {
    const char* name;
    std::string more;  // the box's own properties
    Steps before;      // not listened to
    Steps steps;
    std::string text;
    std::size_t caret;
    Lines told;  // during `steps`
  };
  const Case cases[] = {
      {"typing", "", {}, Chars("ab"), "ab", 2, Told({"", "a", "a", "ab"})},
      // Deleting the selection tells, inserting tells, the closing write tells.
      {"a character over a selection", "", Chars("ab"), Then({Shifted({kLeft, kLeft}), Chars("x")}), "x", 1,
       Told({"", "", "x"})},
      {"Backspace over a selection made with Shift+Right", "", Chars("ab"),
       Then({Keys({kHome}), Shifted({kRight, kRight}), Char(kBackspace)}), "", 0, Told({"", ""})},
      {"Backspace over a selection made with Shift+Left", "", Chars("ab"), Then({Shifted({kLeft, kLeft}), Char(kBackspace)}),
       "", 0, Told({"", ""})},
      {"Backspace", "", Chars("abc"), Then({Keys({kLeft}), Char(kBackspace)}), "ac", 1, Told({"abc", "ac"})},
      {"Backspace at the beginning", "", Chars("ab"), Then({Keys({kHome}), Char(kBackspace)}), "ab", 0, Told({"ab"})},
      // A full text: the typed character pushes the last one out.
      {"a full text", MaxLength(3), Chars("abc"),
       Then({Keys({kHome, kRight}), Chars("x")}), "axb", 2, Told({"abc", "axb"})},
      {"one dead circumflex", "", Chars("ab"), Char(kCircumflex), "ab", 2, {}},
      {"two dead circumflexes", "", Chars("ab"), Then({Char(kCircumflex), Char(kCircumflex)}), "ab^", 3,
       Told({"ab", "ab^"})},
      {"Escape", "", Chars("a"), Char(kEscape), "a\x1B", 2, Told({"a", "a\x1B"})},
      {"Tab and Enter", "", Chars("a"), Then({Char(kTab), Char(kEnter)}), "a", 1, {}},
      // The window layer's character above 127 arrives negative.
      {"a character above 127", "", Chars("a"), Char(0xE9), "a\xE9", 2, Told({"a", "a\xE9"})},
      {"Ctrl+C on an empty selection", "", Chars("ab"), Char(kCopy), "ab", 2, Told({"ab"})},
      {"Ctrl+C, End and Ctrl+V on the last two", "", Chars("abc"),
       Then({Shifted({kLeft, kLeft}), Char(kCopy), Keys({kEnd}), Char(kPaste)}), "abcbc", 5,
       Told({"abc", "abc", "abcbc"})},
      {"Ctrl+X", "", Chars("abc"), Then({Shifted({kLeft}), Char(kCut)}), "ab", 2, Told({"ab", "ab"})},
      {"Ctrl+X on an empty selection", "", Chars("abc"), Char(kCut), "abc", 3, Told({"abc"})},
      // Shift and End or Home collapse the selection.
      {"Shift+Home", "", Chars("abc"), Shifted({kLeft, kHome}), "abc", 0, {}},
      {"Shift+End", "", Chars("abc"), Then({Keys({kHome}), Shifted({kRight, kEnd})}), "abc", 3, {}},
      // Shift+Right with the caret at the start of a selection shrinks it from the left.
      {"Shift+Right shrinking a selection", "", Chars("abc"),
       Then({Keys({kHome, kRight, kRight}), Shifted({kLeft, kLeft, kRight}), Chars("x")}), "axc", 2,
       Told({"ac", "ac", "axc"})},
      {"Left and Right at the ends", "", Chars("ab"), Then({Keys({kRight, kHome, kLeft})}), "ab", 0, {}},
      // Delete writes the text but tells nobody.
      {"Delete", "", Chars("abc"), Keys({kHome, kDelete}), "bc", 0, {}},
      {"Delete at the end", "", Chars("abc"), Keys({kDelete}), "abc", 3, {}},
      {"Delete over a selection", "", Chars("abc"), Then({Shifted({kLeft, kLeft}), Keys({kDelete})}), "a", 1, Told({"a"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceBox(c.more);
    ASSERT_FALSE(HasFatalFailure());
    Send(c.before);
    heard.clear();
    Send(c.steps);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Shown(), c.text);
    EXPECT_EQ(heard, c.told);
    EXPECT_EQ(CaretX(), FontX(c.caret));
  }
}

// The Shift+Left selection over "bc" of "abc" shows one highlight over exactly those characters.
TEST_F(EditBoxTest, AShiftSelectionShowsTheFirstHighlightOverTheSelectedCharactersAndAnEditHidesIt) {
  PlaceBox();
  Send(Then({Chars("abc"), Shifted({kLeft, kLeft})}));
  IGrob* first = Part("SelectionBox01");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Visible(first));
  EXPECT_EQ(PositionOf(first).x, FontX(1));
  EXPECT_EQ(Width(first), FontX(3) - FontX(1));
  EXPECT_GT(Width(first), 0.0f);
  EXPECT_FALSE(Visible(Part("SelectionBox02")));
  EXPECT_FALSE(Visible(Part("SelectionBox03")));
  Send(Chars("x"));
  EXPECT_FALSE(Visible(first));
}

// The caret stands where the font measures, not at a fixed width per character.
TEST_F(EditBoxTest, TheCaretStandsAfterTheTextWhereTheFontMeasuresIt) {
  PlaceBox();
  Send(Chars("iii"));
  const float afterNarrow = CaretX();
  PlaceBox();
  Send(Chars("WWW"));
  const float afterWide = CaretX();
  EXPECT_GT(afterWide, afterNarrow);
  auto* text = As<Wexel::IGUIText>(Part("Text"));
  float horizontal = 1, vertical = 1;
  wm->GetScale(horizontal, vertical);
  EXPECT_EQ(afterWide, PositionOf(Part("Text")).x + std::trunc(static_cast<float>(text->GetFont()->GetTextWidth("WWW")) / horizontal));
}

// Ctrl+C and Ctrl+X fill the GUI's own clipboard; Ctrl+V takes what it holds.
TEST_F(EditBoxTest, CopyCutAndPasteGoThroughTheGUIsOwnClipboard) {
  PlaceBox();
  Send(Then({Chars("hello"), Shifted({kLeft, kLeft}), Char(kCopy)}));
  EXPECT_EQ(Wexel::GetClipBoardText(), "lo");
  Send(Then({Keys({kHome}), Shifted({kRight}), Char(kCut)}));
  EXPECT_EQ(Wexel::GetClipBoardText(), "h");
  EXPECT_EQ(Text(), "ello");
  Wexel::SetClipBoardText("put ");
  Send(Char(kPaste));
  EXPECT_EQ(Text(), "put ello");
  // Copying nothing leaves the clipboard as it was.
  Send(Char(kCopy));
  EXPECT_EQ(Wexel::GetClipBoardText(), "put ");
}

// One accent waits in any box for the next character typed in any box.
TEST_F(EditBoxTest, TheDeadKeyFlagIsSharedByAllEditBoxes) {
  PlaceBox();
  other = PlaceWidget("EditBox.Grob.qxx", "Other", kBoxX, kBoxY + 40, kAttachEvent);
  ASSERT_NE(other, nullptr);
  Send(Char(kCircumflex));
  EXPECT_EQ(Text(), "");
  Click(kBoxX + 1, kBoxY + 52);  // the other box takes the focus
  Send(Chars("e"));
  EXPECT_EQ(Text(other), "e");
  // The letter cleared the flag: the next circumflex waits again.
  Send(Char(kCircumflex));
  EXPECT_EQ(Text(other), "e");
  Send(Char(kCircumflex));
  EXPECT_EQ(Text(other), "e^");
  EXPECT_EQ(Text(), "");
}

// Shift pressed in one box and let go in another does not stay held in the first.
TEST_F(EditBoxTest, ShiftLetGoWhileAnotherBoxHasTheFocusIsNotHeldWhenTheFocusComesBack) {
  PlaceBox();
  other = PlaceWidget("EditBox.Grob.qxx", "Other", kBoxX, kBoxY + 40, kAttachEvent);
  ASSERT_NE(other, nullptr);
  Send(Chars("abc"));
  Send(Keys({kShift}));
  Click(kBoxX + 1, kBoxY + 52);
  SendKey(Kelm::CKeybdMsgNotificationInfo::eKeyUp, kShift);
  Click(kBoxX + 190, kBoxY + 12);  // back, the caret at the end
  Send(Then({Keys({kLeft}), Chars("x")}));
  EXPECT_EQ(Text(), "abxc");
}

// A text longer than the property's stated limit of 256 is kept whole: limits are information.
TEST_F(EditBoxTest, ATextLongerThanThePropertysStatedLimitIsKeptWhole) {
  PlaceBox(MaxLength(1000));
  Wexel::SetClipBoardText(std::string(300, 'x'));
  Send(Char(kPaste));
  EXPECT_EQ(Text(), std::string(300, 'x'));
}

// A text of several lines (a multi-line text grob): a selection over three lines shows the first
// line from the start to the box's right edge, the full middle line, and the last line up to the
// end of the selection.
TEST_F(EditBoxTest, ASelectionOverSeveralLinesShowsThreeHighlights) {
  PlaceBox();
  IGrob* text = Part("Text");
  text->SetProperty("bMultiLine", true);
  text->SetProperty("iHeight", Long{60});
  box->SetProperty("EditBoxData.sText", "ab\ncd\nef");
  Send(Then({Keys({kRight}), Shifted({kRight, kRight, kRight, kRight, kRight, kRight})}));
  const Math::CPoint3f p = PositionOf(text);
  const auto [xa, ya] = FontPlace(1);
  const auto [xb, yb] = FontPlace(7);
  const float line = LineHeight();
  ASSERT_EQ(yb - ya, 2 * line);
  IGrob* first = Part("SelectionBox01");
  IGrob* middle = Part("SelectionBox02");
  IGrob* last = Part("SelectionBox03");
  for (IGrob* highlight : {first, middle, last}) EXPECT_TRUE(Visible(highlight));
  EXPECT_EQ(PositionOf(first), (Math::CPoint3f{p.x + xa, p.y + ya, p.z}));
  EXPECT_EQ(Width(first), 192 - xa);
  EXPECT_EQ(PositionOf(middle), (Math::CPoint3f{p.x, p.y + ya + line, p.z}));
  EXPECT_EQ(Width(middle), 192.0f);
  EXPECT_EQ(Height(middle), line);
  EXPECT_EQ(PositionOf(last), (Math::CPoint3f{p.x, p.y + yb, p.z}));
  EXPECT_EQ(Width(last), xb);
  for (IGrob* highlight : {first, last}) EXPECT_EQ(Height(highlight), line);
  // Within one line again, the other two go.
  Send(Keys({kEnd}));
  Send(Shifted({kLeft}));
  EXPECT_TRUE(Visible(first));
  EXPECT_FALSE(Visible(middle));
  EXPECT_FALSE(Visible(last));
}

// A text written from outside puts the caret at its beginning; a lower maximum length cuts the
// text at the next edit, the property keeping the longer one until then.
TEST_F(EditBoxTest, TextsAndMaximumLengthsWrittenFromOutsideAreTakenAsTheBoxShowsThem) {
  PlaceBox();
  box->SetProperty("EditBoxData.sText", "abcd");
  EXPECT_EQ(Shown(), "abcd");
  EXPECT_EQ(CaretX(), FontX(0));
  box->SetProperty("EditBoxData.iMaxLength", Long{2});
  EXPECT_EQ(Text(), "abcd");
  Send(Keys({kEnd}));
  Send(Chars("x"));
  EXPECT_EQ(Text(), "ab");
}

// ---- The mouse -------------------------------------------------------------------------------

// A press places the caret (right of the line or below the last line at the end, left of it at
// the beginning, on a character before it); a drag selects from the pressed place.
TEST_F(EditBoxTest, APressPlacesTheCaretAndADragSelects) {
  struct Case {
    const char* name;
    int pressAfter;  // characters left of the pressed point; -1 left of the line, 99 right of it
    bool belowTheLine;
    std::string text;
  };
  const Case cases[] = {
      {"right of the line", 99, false, "abcx"},
      {"left of the line", -1, false, "xabc"},
      {"on the second character", 1, false, "axbc"},
      {"below the line, under the second character", 1, true, "abcx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceBox(TextProperty("abc"));
    // Below the line is still inside the box, which is 24 high.
    const int y = c.belowTheLine ? kBoxY + static_cast<int>(PositionOf(Part("Text")).y + LineHeight()) + 2 : kBoxY + 12;
    ASSERT_LT(y, kBoxY + 24);
    int x = kBoxX + 2;
    if (c.pressAfter == 99) x = static_cast<int>(FontX(3)) + kBoxX + 20;
    if (c.pressAfter >= 0 && c.pressAfter < 99) x = kBoxX + static_cast<int>(FontX(c.pressAfter)) + 2;
    Click(x, y);
    Send(Chars("x"));
    EXPECT_EQ(Text(), c.text);
  }
  // From the first character to right of the line.
  PlaceBox(TextProperty("abc"));
  MoveTo(kBoxX + static_cast<int>(FontX(0)) + 1, kBoxY + 12);
  SendMouse(Mouse::eLButtonDown, kBoxX + static_cast<int>(FontX(0)) + 1, kBoxY + 12);
  MoveTo(kBoxX + 190, kBoxY + 12);
  SendMouse(Mouse::eLButtonUp, kBoxX + 190, kBoxY + 12);
  EXPECT_TRUE(Visible(Part("SelectionBox01")));
  Send(Char(kCopy));
  EXPECT_EQ(Wexel::GetClipBoardText(), "abc");
  EXPECT_EQ(heard, Told({"abc"}));
}

// ---- Password --------------------------------------------------------------------------------

// The password file stores "EditBoxData.bPassword" true: its text shows masked from the load on.
TEST_F(EditBoxTest, APasswordBoxShowsAsterisksFromItsLoadAndKeepsTheTypedText) {
  PlaceBox(TextProperty("abc"), "PasswordEditBox.Grob.qxx");
  EXPECT_EQ(Shown(), "***");
  Send(Then({Keys({kEnd}), Chars("d")}));
  EXPECT_EQ(Text(), "abcd");
  EXPECT_EQ(Shown(), "****");
  EXPECT_EQ(CaretX(), FontX(4));
  // Unmasked, the text shows again and follows the property.
  box->SetProperty("EditBoxData.bPassword", false);
  EXPECT_EQ(Shown(), "abcd");
  box->SetProperty("EditBoxData.sText", "xy");
  EXPECT_EQ(Shown(), "xy");
  box->SetProperty("EditBoxData.bPassword", true);
  EXPECT_EQ(Shown(), "**");
}

// ---- The caret's blinking ----------------------------------------------------------------------

// Every 500 ms of the frame clock the focused box's caret turns; another box taking the focus
// hides it at the next tick.
TEST_F(EditBoxTest, TheFocusedCaretBlinksEvery500MsAndHidesWhenAnotherBoxTakesTheFocus) {
  PlaceBox();
  other = PlaceWidget("EditBox.Grob.qxx", "Other", kBoxX, kBoxY + 40, kAttachEvent);
  ASSERT_NE(other, nullptr);
  Click(kBoxX + 1, kBoxY + 12);
  IGrob* caret = Part("Cursor");
  // The frame-clock times at which the caret turned, frame by frame over three seconds.
  std::vector<int> turns;
  bool shown = Visible(caret);
  for (int ms = 10; ms <= 3000; ms += 10) {
    stepped->Advance(10);
    if (Visible(caret) != shown) turns.push_back(ms);
    shown = Visible(caret);
  }
  ASSERT_GE(turns.size(), 4u);
  for (std::size_t i = 1; i < turns.size(); ++i) EXPECT_EQ(turns[i] - turns[i - 1], 500) << i;
  Click(kBoxX + 1, kBoxY + 52);
  EXPECT_TRUE(Visible(Part("Cursor", other)));
  stepped->Advance(500);
  EXPECT_FALSE(Visible(caret));
  EXPECT_FALSE(Visible(Part("Cursor", other)));
}

// ---- Files without their parts ------------------------------------------------------------------

TEST_F(EditBoxTest, AFileWithoutItsTextOrItsCaretFailsNamingTheGrobAndLeavesNothing) {
  const std::string cursor = R"(    <Grob name="Cursor"><Use component="GUIGrob.GrobComponent.qxx"/></Grob>
)";
  const std::string text = R"(    <Grob template="DefaultText.grobtemplate.qxx" name="Text"/>
)";
  struct Case {
    std::string children;
    const char* error;
  };
  const Case cases[] = {
      {cursor, "EditBox hasn't GUIText subgrob."},
      {text, "EditBox hasn't cursor object."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const ULong held = As<Voxadel::IGrobContainer>(holder)->GetNumSubGrobs();
    const ULong roots = RootCount();
    const std::string error = ErrorOf([&] {
      LoadIntoHolder(R"(<Grob class="Wexel::CPanelContainer" name="Broken">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Wexel::CEditBoxEventProcessor"/>
  <Sub>
)" + c.children + "  </Sub>\n</Grob>\n");
    });
    EXPECT_THAT(error, HasSubstr(c.error));
    EXPECT_THAT(error, HasSubstr("\"Broken\""));
    EXPECT_EQ(As<Voxadel::IGrobContainer>(holder)->GetNumSubGrobs(), held);
    EXPECT_EQ(RootCount(), roots);
  }
}
