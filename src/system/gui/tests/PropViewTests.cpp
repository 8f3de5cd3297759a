// The property views built on their shipped files, in a panel under the window manager whose
// behaviour routes the window's mouse and keys, each linked to a property of a shown grob as a
// browser links it. Edits are typed as a user types them: a click on the edit box, End and
// Backspace over what it holds, then the characters, each of which the box tells the view of.
#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <variant>

#include "HeldWidgetTest.h"
#include "support/ErrorText.h"

using namespace WexelTesting;
using Varnoth::Voxadel::IGrob;
using ::testing::ElementsAreArray;

namespace {

using Texts = std::vector<std::string>;

// Windows key codes.
enum : Byte { kEnd = 35, kBackspace = 8 };

constexpr const char* kViewFolder = "Dat/GUI/Grobs/Instances/PropView/";

// The shown grob: one property of each type a view shows.
constexpr const char* kShownGrob = R"(<Grob name="Shown">
  <P n="Data.iCount" t="i" v="0"/>
  <P n="Data.fSpeed" t="f" v="0"/>
  <P n="Data.sTitle" t="s" v=""/>
  <P n="Data.bOn" t="b" v="false"/>
  <P n="Data.p3Where" t="p3" v="0 0 0"/>
  <P n="Data.p4Colour" t="p4" v="0 0 0 0"/>
  <P n="Data.qTurn" t="q" v="0 0 0 1"/>
</Grob>
)";

// Values as a test reads them, every bit of a float told: "2.5", "(1, 7, -3)".
std::string Text(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return buffer;
}
std::string Text(Long value) { return std::to_string(value); }
std::string Text(const std::string& value) { return "\"" + value + "\""; }
std::string Text(const Math::CPoint3f& p) { return "(" + Text(p.x) + ", " + Text(p.y) + ", " + Text(p.z) + ")"; }
std::string Text(const Math::CPoint4f& p) {
  return "(" + Text(p.x) + ", " + Text(p.y) + ", " + Text(p.z) + ", " + Text(p.w) + ")";
}
std::string Text(const Math::CQuatf& q) { return "(" + Text(q.x) + ", " + Text(q.y) + ", " + Text(q.z) + ", " + Text(q.w) + ")"; }

// One step on a view: its value written from outside, or a text typed into one of its edit boxes.
template <class T>
struct Set {
  T value;
};
struct Type {
  int edit;
  std::string text;
};

// The step, then the shown property's value and the texts of the view's edit boxes "Edit0" on.
template <class T>
struct Row {
  const char* what;
  std::variant<Set<T>, Type> step;
  T value;
  Texts shown;
};

// A view file and the shown property it is linked to.
struct ViewFile {
  const char* file;
  const char* valueProperty;
  const char* shownProperty;
  int edits;
};

}  // namespace

class PropViewTest : public HeldWidgetTest {
protected:
  static constexpr float kViewX = 100, kViewY = 200;

  void SetUp() override {
    HeldWidgetTest::SetUp();
    if (HasFatalFailure()) return;
    Write("Dat/Scene/Shown.Grob.qxx", kShownGrob);
    shown = Load("Dat/Scene/Shown.Grob.qxx");
    ASSERT_NE(shown, nullptr);
  }
  void TearDown() override {
    Remove(view);
    shown = nullptr;
    HeldWidgetTest::TearDown();
  }

  // The view of `file` at (kViewX, kViewY) in the holder; `more` goes inside its element.
  void PlaceView(const std::string& file, const std::string& more = "") {
    Remove(view);
    view = LoadIntoHolder("<Grob template=\"" + std::string(kViewFolder) + file + "\" name=\"View\">\n" +
                          "  <P n=\"p3Position\" t=\"p3\" v=\"" + Floats({kViewX, kViewY, 0}) + "\"/>\n" + more +
                          "</Grob>\n");
    ASSERT_NE(view, nullptr) << file;
  }
  // As a browser shows a property: the view placed, its value linked, its name set.
  void ShowIn(const ViewFile& file) {
    PlaceView(file.file);
    if (HasFatalFailure()) return;
    view->CreatePropertyLink(file.valueProperty, shown->GetInstanceID(), file.shownProperty);
    view->SetProperty("PropViewData.sPropertyName", file.shownProperty);
  }

  int WarningsNamingBoth(const std::string& one, const std::string& other) const {
    int count = 0;
    for (const std::string& line : logger.lines) {
      count += line.find(one) != std::string::npos && line.find(other) != std::string::npos ? 1 : 0;
    }
    return count;
  }
  IGrob* Part(const char* name, IGrob* grob = nullptr) { return FindBelow(grob != nullptr ? grob : view.Get(), name); }
  std::string EditText(int edit) { return Value<std::string>(Part(("Edit" + std::to_string(edit)).c_str()), "EditBoxData.sText"); }
  Texts EditTexts(int edits) {
    Texts texts;
    for (int i = 0; i < edits; ++i) texts.push_back(EditText(i));
    return texts;
  }

  // Clicked on its left edge, emptied with End and Backspace, then `text` typed.
  void TypeInto(IGrob* box, const std::string& text) {
    ASSERT_NE(box, nullptr);
    const Math::CPoint3f place = Value<Math::CPoint3f>(box, "p3Position");
    Click(Long(kViewX + place.x + 1), Long(kViewY + place.y + 12));
    SendKey(Keyboard::eKeyDown, kEnd);
    for (std::size_t n = Value<std::string>(box, "EditBoxData.sText").size(); n > 0; --n) {
      SendKey(Keyboard::eCharacter, kBackspace);
    }
    for (char c : text) SendKey(Keyboard::eCharacter, static_cast<Byte>(c));
  }
  void TypeInto(int edit, const std::string& text) { TypeInto(Part(("Edit" + std::to_string(edit)).c_str()), text); }

  // Every row in turn on one view linked to the shown property; no step raises.
  template <class T>
  void Run(const ViewFile& file, const std::vector<Row<T>>& rows) {
    ShowIn(file);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Value<std::string>(Part("PropNameText"), "sText"), file.shownProperty) << file.file;
    for (const Row<T>& row : rows) {
      const std::string error = ErrorOf([&] {
        if (const auto* set = std::get_if<Set<T>>(&row.step)) {
          if constexpr (std::is_same_v<T, std::string>) {
            shown->SetProperty(file.shownProperty, set->value.c_str());
          } else {
            shown->SetProperty(file.shownProperty, set->value);
          }
        } else {
          const Type& type = std::get<Type>(row.step);
          TypeInto(type.edit, type.text);
        }
      });
      EXPECT_EQ(error, "<no error>") << file.file << ": " << row.what;
      EXPECT_EQ(Text(Value<T>(shown, file.shownProperty)), Text(row.value)) << file.file << ": " << row.what;
      EXPECT_THAT(EditTexts(file.edits), ElementsAreArray(row.shown)) << file.file << ": " << row.what;
    }
  }

  AutoPtr<IGrob> shown;
  AutoPtr<IGrob> view;
};

// ---- Showing and editing each type -----------------------------------------------------------
// A value written from outside shows in the edit boxes; a typed text writes the whole value, with
// the components of the other edit boxes as they were, and stays as typed: the view's own write is
// not shown back.

TEST_F(PropViewTest, TheFloatViewShowsFourDecimalsAndTakesTheNumberATextStartsWith) {
  Run<float>({"FloatPropView.grob.qxx", "PropViewData.fPropValue", "Data.fSpeed", 1},
             {
                 {"written from outside", Set<float>{1.23456f}, 1.23456f, {"1.2346"}},
                 {"a negative value", Set<float>{-0.5f}, -0.5f, {"-0.5000"}},
                 {"typed", Type{0, "3.25"}, 3.25f, {"3.25"}},
                 {"a number followed by letters", Type{0, "2.5abc"}, 2.5f, {"2.5abc"}},
                 {"letters", Type{0, "abc"}, 0.0f, {"abc"}},
                 {"blanks before the number", Type{0, "  -4"}, -4.0f, {"  -4"}},
                 {"nothing", Type{0, ""}, 0.0f, {""}},
                 {"written again from outside", Set<float>{7.0f}, 7.0f, {"7.0000"}},
             });
}

TEST_F(PropViewTest, TheIntegerViewShowsWholeNumbersAndTakesTheIntegerATextStartsWith) {
  Run<Long>({"IntPropView.grob.qxx", "PropViewData.iPropValue", "Data.iCount", 1},
            {
                {"written from outside", Set<Long>{-7}, -7, {"-7"}},
                {"typed", Type{0, "12"}, 12, {"12"}},
                {"a blank, a number and a letter", Type{0, " 42x"}, 42, {" 42x"}},
                {"a fraction", Type{0, "2.9"}, 2, {"2.9"}},
                {"letters", Type{0, "abc"}, 0, {"abc"}},
                {"beyond 32 bits", Type{0, "99999999999"}, 2147483647, {"99999999999"}},
                {"below 32 bits", Type{0, "-99999999999"}, -2147483647 - 1, {"-99999999999"}},
                {"written again from outside", Set<Long>{5}, 5, {"5"}},
            });
}

TEST_F(PropViewTest, TheStringViewWritesAnyTextAsItIs) {
  Run<std::string>({"StringPropView.grob.qxx", "PropViewData.sPropValue", "Data.sTitle", 1},
                   {
                       {"written from outside", Set<std::string>{"Anna"}, "Anna", {"Anna"}},
                       {"typed", Type{0, "Hello, world 1.5!"}, "Hello, world 1.5!", {"Hello, world 1.5!"}},
                       {"a number", Type{0, "2.5abc"}, "2.5abc", {"2.5abc"}},
                       {"nothing", Type{0, ""}, "", {""}},
                       {"written again from outside", Set<std::string>{"x y"}, "x y", {"x y"}},
                   });
}

TEST_F(PropViewTest, TheThreeFloatViewEditsOneComponentAndKeepsTheOthers) {
  using P = Math::CPoint3f;
  Run<P>({"V3fPropView.grob.qxx", "PropViewData.p3PropValue", "Data.p3Where", 3},
         {
             {"written from outside", Set<P>{{1, 2.5f, -3}}, {1, 2.5f, -3}, {"1.0000", "2.5000", "-3.0000"}},
             {"y typed", Type{1, "7"}, {1, 7, -3}, {"1.0000", "7", "-3.0000"}},
             {"z typed", Type{2, "0.5x"}, {1, 7, 0.5f}, {"1.0000", "7", "0.5x"}},
             {"x given letters", Type{0, "abc"}, {0, 7, 0.5f}, {"abc", "7", "0.5x"}},
             {"written again from outside", Set<P>{{4, 5, 6}}, {4, 5, 6}, {"4.0000", "5.0000", "6.0000"}},
         });
}

TEST_F(PropViewTest, TheFourFloatViewShowsAndEditsWInTheFourthEditBox) {
  using P = Math::CPoint4f;
  Run<P>({"V4fPropView.grob.qxx", "PropViewData.p4PropValue", "Data.p4Colour", 4},
         {
             {"written from outside", Set<P>{{1, 2, 3, 0.25f}}, {1, 2, 3, 0.25f}, {"1.0000", "2.0000", "3.0000", "0.2500"}},
             {"w typed", Type{3, "-8"}, {1, 2, 3, -8}, {"1.0000", "2.0000", "3.0000", "-8"}},
             {"x typed", Type{0, "9"}, {9, 2, 3, -8}, {"9", "2.0000", "3.0000", "-8"}},
         });
}

// The quaternion is written whole and never normalised.
TEST_F(PropViewTest, TheQuaternionViewChangesOnlyTheComponentTypedAndWritesTheWholeValue) {
  using Q = Math::CQuatf;
  Run<Q>({"QuatPropView.grob.qxx", "PropViewData.qPropValue", "Data.qTurn", 4},
         {
             {"the shown identity", Set<Q>{{0, 0, 0, 1}}, {0, 0, 0, 1}, {"0.0000", "0.0000", "0.0000", "1.0000"}},
             {"written from outside", Set<Q>{{0.1f, 0.2f, 0.3f, 0.9f}}, {0.1f, 0.2f, 0.3f, 0.9f},
              {"0.1000", "0.2000", "0.3000", "0.9000"}},
             {"the third typed", Type{2, "2"}, {0.1f, 0.2f, 2, 0.9f}, {"0.1000", "0.2000", "2", "0.9000"}},
             {"the fourth typed", Type{3, "0"}, {0.1f, 0.2f, 2, 0}, {"0.1000", "0.2000", "2", "0"}},
         });
}

// Before anything was shown, a view takes the components it does not edit from its value as it
// stands: the identity's w stays 1.
TEST_F(PropViewTest, AnEditBeforeAnyValueWasShownKeepsTheOtherComponentsOfTheValueAsItStands) {
  PlaceView("QuatPropView.grob.qxx");
  TypeInto(0, "0.5");
  EXPECT_EQ(Text(Value<Math::CQuatf>(view, "PropViewData.qPropValue")), Text(Math::CQuatf{0.5f, 0, 0, 1}));
}

// ---- Where an edit comes from -----------------------------------------------------------------

// An edit box of the view's grob that the view does not use, and a grob outside the view, tell it
// of an edit: nothing changes. So does a "TextChanged" naming no grob.
TEST_F(PropViewTest, ATextChangedFromAnythingButTheViewsOwnEditBoxesChangesNothing) {
  ViewFile file{"FloatPropView.grob.qxx", "PropViewData.fPropValue", "Data.fSpeed", 1};
  const std::string strayBox = "  <Sub>\n    <Grob template=\"Dat/GUI/Grobs/Instances/Widgets/EditBox.Grob.qxx\" name=\"Edit1\">\n"
                               "      <P n=\"p3Position\" t=\"p3\" v=\"100 40 0\"/>\n    </Grob>\n  </Sub>\n";
  PlaceView(file.file, strayBox);
  view->CreatePropertyLink(file.valueProperty, shown->GetInstanceID(), file.shownProperty);
  shown->SetProperty(file.shownProperty, 1.5f);
  AutoPtr<IGrob> outside = LoadIntoHolder("<Grob template=\"Dat/GUI/Grobs/Instances/Widgets/EditBox.Grob.qxx\" name=\"Outside\"/>\n");
  ASSERT_NE(outside, nullptr);
  outside->SetProperty("EditBoxData.sText", "9");

  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"typed into an edit box the view does not use", [&] { TypeInto(Part("Edit1"), "3"); }},
      {"an edit box outside the view", [&] { view->Invoke("TextChanged", Long(outside->GetInstanceID())); }},
      {"the label", [&] { view->Invoke("TextChanged", Long(Part("PropNameText")->GetInstanceID())); }},
      {"the view itself", [&] { view->Invoke("TextChanged", Long(view->GetInstanceID())); }},
      {"no grob", [&] { view->Invoke("TextChanged", 0); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.act), "<no error>") << c.what;
    EXPECT_EQ(Value<float>(shown, file.shownProperty), 1.5f) << c.what;
    EXPECT_EQ(EditText(0), "1.5000") << c.what;
  }
  Remove(outside);
}

// ---- The bool view ------------------------------------------------------------------------------

// Its check button and the shown bool are one value: a click toggles it both ways, and a write
// from outside shows on the button.
TEST_F(PropViewTest, TheBoolViewsCheckButtonTogglesTheShownBoolBothWaysAndFollowsIt) {
  ShowIn({"BoolPropView.grob.qxx", "PropViewData.bPropValue", "Data.bOn", 0});
  IGrob* button = Part("CheckButton");
  ASSERT_NE(button, nullptr);
  const Math::CPoint3f place = Value<Math::CPoint3f>(button, "p3Position");
  const auto click = [&] { Click(Long(kViewX + place.x + 5), Long(kViewY + place.y + 5)); };
  EXPECT_FALSE(Value<bool>(button, "CheckButtonData.bPressed")) << "linked to a false bool";
  click();
  EXPECT_TRUE(Value<bool>(shown, "Data.bOn"));
  click();
  EXPECT_FALSE(Value<bool>(shown, "Data.bOn"));
  shown->SetProperty("Data.bOn", true);
  EXPECT_TRUE(Value<bool>(button, "CheckButtonData.bPressed"));
  EXPECT_TRUE(Value<bool>(view, "PropViewData.bPropValue"));
}

// ---- Views whose files lack parts ---------------------------------------------------------------

// Each missing part the view's type uses gives one warning at Init naming the grob and the part;
// the view does without it, and showing or editing raises nothing.
TEST_F(PropViewTest, AViewWithoutItsPartsWarnsOncePerMissingPartAndDoesWithoutThem) {
  const std::string editBox = "<Grob template=\"Dat/GUI/Grobs/Instances/Widgets/EditBox.Grob.qxx\" name=\"Edit0\"/>\n";
  const std::string notAnEditBox = "<Grob template=\"DefaultText.grobtemplate.qxx\" name=\"Edit0\"/>\n";
  struct Case {
    const char* behaviour;
    std::string children;
    std::function<void(IGrob*)> write;  // its value, from outside
    std::vector<std::string> missing;
  };
  const Case cases[] = {
      {"CPropViewEventProcessor", "", [](IGrob*) {}, {"PropNameText"}},
      {"CFloatPropViewEventProcessor", "", [](IGrob* v) { v->SetProperty("PropViewData.fPropValue", 2.0f); },
       {"PropNameText", "Edit0"}},
      {"CV3fPropViewEventProcessor", editBox,
       [](IGrob* v) { v->SetProperty("PropViewData.p3PropValue", Math::CPoint3f{1, 2, 3}); },
       {"PropNameText", "Edit1", "Edit2"}},
      {"CIntPropViewEventProcessor", notAnEditBox, [](IGrob* v) { v->SetProperty("PropViewData.iPropValue", Long{2}); },
       {"PropNameText", "EditBoxData.sText"}},
      {"CBoolPropViewEventProcessor", "", [](IGrob* v) { v->SetProperty("PropViewData.bPropValue", false); },
       {"PropNameText", "CheckButton"}},
  };
  int views = 0;
  for (const Case& c : cases) {
    const std::string name = "Bare" + std::to_string(++views);
    logger.lines.clear();
    AutoPtr<IGrob> bare;
    const std::string file = "<Grob class=\"Wexel::CPanelContainer\" name=\"" + name + "\">\n" + kGUIComponent +
                             "  <Object n=\"soEventProcessor\" class=\"Wexel::" + c.behaviour + "\"/>\n" +
                             (c.children.empty() ? "" : "  <Sub>\n" + c.children + "  </Sub>\n") + "</Grob>\n";
    EXPECT_EQ(ErrorOf([&] { bare = LoadIntoHolder(file); }), "<no error>") << c.behaviour;
    ASSERT_NE(bare, nullptr) << c.behaviour;
    EXPECT_EQ(WarningsNaming("\"" + name + "\""), int(c.missing.size())) << c.behaviour;
    for (const std::string& part : c.missing) {
      EXPECT_EQ(WarningsNamingBoth("\"" + name + "\"", "\"" + part + "\""), 1) << c.behaviour << ": " << part;
    }
    EXPECT_EQ(ErrorOf([&] {
                c.write(bare);
                if (IGrob* edit = FindBelow(bare, "Edit0")) bare->Invoke("TextChanged", Long(edit->GetInstanceID()));
              }),
              "<no error>")
        << c.behaviour;
    Remove(bare);
  }
}

// The plain view has a name and no value: its label shows the name its file gives, then any name
// written, and an edit writes nothing.
TEST_F(PropViewTest, ThePlainViewShowsItsNameAndWritesNoValue) {
  const std::string file = std::string("<Grob class=\"Wexel::CPanelContainer\" name=\"Plain\">\n") + kGUIComponent +
                           "  <P n=\"p3Position\" t=\"p3\" v=\"" + Floats({kViewX, kViewY, 0}) + "\"/>\n"
                           "  <P n=\"ControlSize.fHScale\" t=\"f\" v=\"300\"/><P n=\"ControlSize.fVScale\" t=\"f\" v=\"24\"/>\n"
                           "  <Object n=\"soEventProcessor\" class=\"Wexel::CPropViewEventProcessor\"/>\n"
                           "  <P n=\"PropViewData.sPropertyName\" t=\"s\" v=\"Given\"/>\n"
                           "  <Sub>\n    <Grob template=\"DefaultText.grobtemplate.qxx\" name=\"PropNameText\">\n"
                           "      <P n=\"sText\" t=\"s\" v=\"Label\"/>\n    </Grob>\n"
                           "    <Grob template=\"Dat/GUI/Grobs/Instances/Widgets/EditBox.Grob.qxx\" name=\"Edit0\">\n"
                           "      <P n=\"p3Position\" t=\"p3\" v=\"100 0 0\"/>\n    </Grob>\n  </Sub>\n</Grob>\n";
  view = LoadIntoHolder(file);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Value<std::string>(view, "PropViewData.sPropertyName"), "Given");
  EXPECT_EQ(Value<std::string>(Part("PropNameText"), "sText"), "Given");
  view->SetProperty("PropViewData.sPropertyName", "Speed");
  EXPECT_EQ(Value<std::string>(Part("PropNameText"), "sText"), "Speed");
  TypeInto(0, "5");
  EXPECT_EQ(EditText(0), "5");
  EXPECT_FALSE(view->ExistProperty("PropViewData.fPropValue", nullptr));
}

// Taken off its grob, a view takes its two properties with it; the parts stay and the grob goes on.
TEST_F(PropViewTest, AViewTakenOffItsGrobRemovesItsNameAndValueProperties) {
  const ViewFile files[] = {
      {"IntPropView.grob.qxx", "PropViewData.iPropValue", "Data.iCount", 1},
      {"FloatPropView.grob.qxx", "PropViewData.fPropValue", "Data.fSpeed", 1},
      {"StringPropView.grob.qxx", "PropViewData.sPropValue", "Data.sTitle", 1},
      {"BoolPropView.grob.qxx", "PropViewData.bPropValue", "Data.bOn", 0},
      {"V3fPropView.grob.qxx", "PropViewData.p3PropValue", "Data.p3Where", 3},
      {"V4fPropView.grob.qxx", "PropViewData.p4PropValue", "Data.p4Colour", 4},
      {"QuatPropView.grob.qxx", "PropViewData.qPropValue", "Data.qTurn", 4},
  };
  for (const ViewFile& file : files) {
    ShowIn(file);
    ASSERT_FALSE(HasFatalFailure()) << file.file;
    EXPECT_EQ(ErrorOf([&] { view->SetProperty("soEventProcessor", ""); }), "<no error>") << file.file;
    EXPECT_FALSE(view->ExistProperty(file.valueProperty, nullptr)) << file.file;
    EXPECT_FALSE(view->ExistProperty("PropViewData.sPropertyName", nullptr)) << file.file;
    EXPECT_NE(Part("PropNameText"), nullptr) << file.file;
  }
}

// ---- How a view looks -------------------------------------------------------------------------

// The four-float view at (100, 200) on the holder's grey: its name in white in the label's box,
// then four dark edit boxes 80 wide and 4 apart, each with its value's white text; no ground of
// its own between or around them.
TEST_F(PropViewTest, AFourFloatViewShowsItsNameAndFourEditBoxesInARow) {
  struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
  };
  const Rgb kHolder{51, 51, 51}, kEditGround{24, 32, 48}, kWhite{255, 255, 255};
  ShowIn({"V4fPropView.grob.qxx", "PropViewData.p4PropValue", "Data.p4Colour", 4});
  shown->SetProperty("Data.p4Colour", Math::CPoint4f{1, 2, 3, 4});
  DrawFrame();
  const Render::CFrameImage frame = ReadFrame("FourFloatView.png");
  const auto at = [&](int x, int y) {
    const std::uint8_t* p = frame.Pixel(x, y);
    return Rgb{p[0], p[1], p[2]};
  };
  const auto anyWhite = [&](int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (at(x, y) == kWhite) return true;
      }
    }
    return false;
  };
  const int x0 = int(kViewX), y0 = int(kViewY);
  EXPECT_TRUE(anyWhite(x0, y0, x0 + 96, y0 + 24)) << "the name";
  for (int i = 0; i < 4; ++i) {
    const int left = x0 + 100 + 84 * i, right = left + 80;
    EXPECT_TRUE(at(left, y0) == kEditGround) << "edit box " << i << ", top left";
    EXPECT_TRUE(at(right - 1, y0 + 23) == kEditGround) << "edit box " << i << ", bottom right";
    EXPECT_TRUE(at(left - 1, y0 + 12) == kHolder) << "left of edit box " << i;
    EXPECT_TRUE(at(right, y0 + 12) == kHolder) << "right of edit box " << i;
    EXPECT_TRUE(at(left + 40, y0 - 1) == kHolder) << "above edit box " << i;
    EXPECT_TRUE(at(left + 40, y0 + 24) == kHolder) << "below edit box " << i;
    EXPECT_TRUE(anyWhite(left, y0, right, y0 + 24)) << "the value in edit box " << i;
  }
}
