// The scroll bar: drags of its slider, clicks of its buttons and turns of the wheel through the
// window, values written from outside, and the layout of its parts; and the scroll-bar panel.
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SliderFixtures.h"

using namespace WexelTesting;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

constexpr const char* kScrollBar = "Wexel::CScrollBarEventProcessor";
constexpr const char* kValue = "ScrollBarData.fValue";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A bar 10 thick whose buttons are 10 x 10 and whose slider is 20 long, all at (0, 0, 0) in the
// file: the bar lays them out as it starts.
struct Bar {
  bool vertical = true;
  float length = 100;
  bool up = true, slider = true, down = true;
  std::string more;  // further properties of the bar
};

std::string ScrollBarFile(const Bar& bar) {
  std::vector<std::string> parts;
  if (bar.up) parts.push_back(PushButton("ButtonUp", 10, 10));
  if (bar.slider) parts.push_back(bar.vertical ? Knob({0, 0, 0}, 10, 20) : Knob({0, 0, 0}, 20, 10));
  if (bar.down) parts.push_back(PushButton("ButtonDown", 10, 10));
  const std::string properties = "  <P n=\"ScrollBarData.bVertical\" t=\"b\" v=\"" + Bool(bar.vertical) + "\"/>\n" + bar.more;
  return WidgetGrob(kScrollBar, bar.vertical ? 10 : bar.length, bar.vertical ? bar.length : 10, properties, parts);
}

Bar Horizontal() {
  Bar bar;
  bar.vertical = false;
  return bar;
}
Bar WithValue(float value, float delta = 0.01f, Bar bar = {}) {
  bar.more += FloatProperty(kValue, value) + FloatProperty("ScrollBarData.fDelta", delta);
  return bar;
}
Bar Without(bool up, bool slider, bool down) {
  Bar bar;
  bar.up = !up;
  bar.slider = !slider;
  bar.down = !down;
  return bar;
}
Bar OfLength(float length, Bar bar = {}) {
  bar.length = length;
  return bar;
}

Lines Repeat(const Lines& lines, std::size_t times) {
  Lines all;
  for (std::size_t i = 0; i < times; ++i) all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

const Lines kMove = {"ScrollBarMove"};

}  // namespace

class ScrollBarTest : public SlidingTest {
protected:
  Voxadel::IGrob* Slider() { return Part("SliderButton"); }
  float BarValue() { return Value<float>(Widget(), kValue); }
  // Each warning names the bar and one missing part, in the order of `parts`.
  void ExpectMissing(const std::vector<std::string>& parts) {
    const std::vector<std::string> warnings = MissingPartWarnings();
    ASSERT_THAT(warnings, SizeIs(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_THAT(warnings[i], HasSubstr("CScrollBarEventProcessor \"Widget\" has no child \"" + parts[i] + "\""));
    }
  }
};

// Only the component along the track counts; the slider stays on the track, at its end when
// dragged beyond. The bar speaks to its parent only: it throws none of its events.
TEST_F(ScrollBarTest, ADraggedSliderStaysOnTheTrackAndGivesTheValue) {
  struct Row {
    const char* what;
    Bar bar;
    std::vector<std::pair<Long, Long>> moves;
    Math::CPoint3f slider;
    float value;
    std::vector<std::string> missing;
  };
  const Row rows[] = {
      {"beyond the end", {}, {{0, 200}}, {0, 70, 0}, 1, {}},
      {"half way, then before the start", {}, {{0, 30}, {0, -300}}, {0, 10, 0}, 0, {}},
      {"sideways off the track", {}, {{7, 30}}, {0, 40, 0}, 0.5f, {}},
      {"a horizontal bar", Horizontal(), {{15, -4}}, {25, 0, 0}, 0.25f, {}},
      {"a bar as long as its parts: no track, value 0", OfLength(40), {{0, 5}, {0, 20}}, {0, 10, 0}, 0, {}},
      {"no buttons: the track runs the bar's length", Without(true, false, true), {{0, 40}}, {0, 40, 0}, 0.5f,
       {"ButtonUp", "ButtonDown"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoadWidget(ScrollBarFile(row.bar));
    ASSERT_FALSE(HasFatalFailure());
    ExpectMissing(row.missing);
    Drag(Slider(), row.moves);
    EXPECT_EQ(Place(Slider()), row.slider);
    EXPECT_EQ(BarValue(), row.value);
    EXPECT_THAT(Heard(), ElementsAreArray(Join({{"StartMoveMsg"}, Repeat(kMove, row.moves.size()), {"EndMoveMsg"}})));
    for (const char* event : {"geStartMove", "geEndMove", "geScrollBarMove"}) {
      EXPECT_TRUE(Widget()->ExistEvent(event, nullptr)) << event;
    }
    Unload();
  }
}

// A click steps the value away from the button; the written value is held to 0..1 and places the
// slider, and the parent hears of the write and of the step.
TEST_F(ScrollBarTest, AClickOnAButtonStepsTheValue) {
  struct Row {
    const char* what;
    Bar bar;
    const char* button;
    float value;
    std::optional<Math::CPoint3f> slider;
    std::vector<std::string> missing;
  };
  Bar noSlider = Without(false, true, false);
  noSlider = WithValue(0.5f, 0.25f, noSlider);
  const Row rows[] = {
      {"ButtonUp at 0.995 by 0.01: held to 1", WithValue(0.995f), "ButtonUp", 1, Math::CPoint3f{0, 70, 0}, {}},
      {"ButtonDown by a quarter", WithValue(0.5f, 0.25f), "ButtonDown", 0.25f, Math::CPoint3f{0, 25, 0}, {}},
      {"ButtonDown below 0: held to 0", WithValue(0.125f, 0.25f), "ButtonDown", 0, Math::CPoint3f{0, 10, 0}, {}},
      {"ButtonUp of a horizontal bar", WithValue(0.5f, 0.25f, Horizontal()), "ButtonUp", 0.75f, Math::CPoint3f{55, 0, 0}, {}},
      {"no slider: the value steps all the same", noSlider, "ButtonUp", 0.75f, std::nullopt, {"SliderButton"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoadWidget(ScrollBarFile(row.bar));
    ASSERT_FALSE(HasFatalFailure());
    ExpectMissing(row.missing);
    Click(Part(row.button));
    EXPECT_EQ(BarValue(), row.value);
    if (row.slider) {
      EXPECT_EQ(Place(Slider()), *row.slider);
    }
    EXPECT_THAT(Heard(), ElementsAreArray(Repeat(kMove, 2)));
    Unload();
  }
}

// One step per whole notch, the wheel turned toward the user stepping toward the start; a turn
// too large to count steps no further than the end.
TEST_F(ScrollBarTest, TheWheelOverTheTrackStepsOncePerWholeNotch) {
  struct Row {
    float turn;
    float value;
    std::size_t steps;
  };
  const Row rows[] = {{-2.7f, 0.3f, 2}, {0.5f, 0.5f, 0}, {-0.99f, 0.5f, 0}, {2, 0.7f, 2}, {kNaN, 0.5f, 0}, {1e9f, 1, 1000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.turn);
    LoadWidget(ScrollBarFile(WithValue(0.5f, 0.1f)));
    ASSERT_FALSE(HasFatalFailure());
    TurnWheel(row.turn, 5, 85);
    EXPECT_FLOAT_EQ(BarValue(), row.value);
    EXPECT_THAT(Heard(), ElementsAreArray(Repeat(kMove, 2 * row.steps)));
    Unload();
  }
}

// The bar is at least as long as its three parts and as thick as the thickest; the buttons go to
// its ends and the track lies between them. The slider keeps its value's place on the new track.
TEST_F(ScrollBarTest, ItsPartsAreLaidOutWhenItsSizeChanges) {
  using Places = std::vector<std::pair<const char*, Math::CPoint3f>>;
  struct Row {
    const char* what;
    Bar bar;
    std::optional<std::pair<const char*, float>> write;
    float width, height;
    Math::CPoint3f start, end;
    Places places;
    std::vector<std::string> missing;
  };
  const Row rows[] = {
      {"loaded shorter than its parts", WithValue(0.5f, 0.1f, OfLength(25)), std::nullopt, 10, 40, {0, 10, 0}, {0, 10, 0},
       {{"ButtonUp", {0, 0, 0}}, {"SliderButton", {0, 10, 0}}, {"ButtonDown", {0, 30, 0}}}, {}},
      {"made shorter than its parts", WithValue(0.5f), std::pair{"ControlSize.fVScale", 25.0f}, 10, 40, {0, 10, 0},
       {0, 10, 0}, {{"ButtonUp", {0, 0, 0}}, {"SliderButton", {0, 10, 0}}, {"ButtonDown", {0, 30, 0}}}, {}},
      {"made thinner than its parts", WithValue(0.5f), std::pair{"ControlSize.fHScale", 4.0f}, 10, 100, {0, 10, 0},
       {0, 70, 0}, {{"ButtonUp", {0, 0, 0}}, {"SliderButton", {0, 40, 0}}, {"ButtonDown", {0, 90, 0}}}, {}},
      {"made longer", WithValue(0.5f), std::pair{"ControlSize.fVScale", 200.0f}, 10, 200, {0, 10, 0}, {0, 170, 0},
       {{"ButtonUp", {0, 0, 0}}, {"SliderButton", {0, 90, 0}}, {"ButtonDown", {0, 190, 0}}}, {}},
      {"horizontal, made shorter", WithValue(0.5f, 0.1f, Horizontal()), std::pair{"ControlSize.fHScale", 30.0f}, 40, 10,
       {10, 0, 0}, {10, 0, 0}, {{"ButtonUp", {0, 0, 0}}, {"SliderButton", {10, 0, 0}}, {"ButtonDown", {30, 0, 0}}}, {}},
      {"no ButtonDown: the track runs to the bar's end", WithValue(0.5f, 0.1f, Without(false, false, true)), std::nullopt,
       10, 100, {0, 10, 0}, {0, 80, 0}, {{"ButtonUp", {0, 0, 0}}, {"SliderButton", {0, 45, 0}}}, {"ButtonDown"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoadWidget(ScrollBarFile(row.bar));
    ASSERT_FALSE(HasFatalFailure());
    ExpectMissing(row.missing);
    if (row.write) Widget()->SetProperty(row.write->first, row.write->second);
    EXPECT_EQ(Value<float>(Widget(), "ControlSize.fHScale"), row.width);
    EXPECT_EQ(Value<float>(Widget(), "ControlSize.fVScale"), row.height);
    EXPECT_EQ(Value<Math::CPoint3f>(Widget(), "ScrollBarData.p3InitPosition"), row.start);
    EXPECT_EQ(Value<Math::CPoint3f>(Widget(), "ScrollBarData.p3FinalPosition"), row.end);
    for (const auto& [part, place] : row.places) EXPECT_EQ(Place(Part(part)), place) << part;
    EXPECT_THAT(Heard(), IsEmpty());
    Unload();
  }
}

// Held to 0..1 and shown by the slider; the parent hears of it once.
TEST_F(ScrollBarTest, AValueWrittenFromOutsidePlacesTheSlider) {
  struct Row {
    float written;
    float value;
    Math::CPoint3f slider;
  };
  const Row rows[] = {{0.5f, 0.5f, {0, 40, 0}}, {1.5f, 1, {0, 70, 0}}, {-1, 0, {0, 10, 0}}, {kNaN, 0, {0, 10, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.written);
    LoadWidget(ScrollBarFile({}));
    ASSERT_FALSE(HasFatalFailure());
    Widget()->SetProperty(kValue, row.written);
    EXPECT_EQ(BarValue(), row.value);
    EXPECT_EQ(Place(Slider()), row.slider);
    EXPECT_THAT(Heard(), ElementsAreArray(kMove));
    Unload();
  }
}

// The hand places the slider during a drag; the value written meanwhile is kept, and the next
// one written after the drag places the slider again.
TEST_F(ScrollBarTest, WritesDuringADragDoNotMoveTheSlider) {
  LoadWidget(ScrollBarFile({}));
  ASSERT_FALSE(HasFatalFailure());
  Press(Slider());
  MoveBy(0, 12);
  EXPECT_FLOAT_EQ(BarValue(), 0.2f);
  Widget()->SetProperty(kValue, 0.5f);
  EXPECT_EQ(Place(Slider()), (Math::CPoint3f{0, 22, 0}));
  EXPECT_EQ(BarValue(), 0.5f);
  Release();
  EXPECT_EQ(Place(Slider()), (Math::CPoint3f{0, 22, 0}));
  Widget()->SetProperty(kValue, 0.5f);
  EXPECT_EQ(Place(Slider()), (Math::CPoint3f{0, 40, 0}));
  EXPECT_THAT(Heard(), ElementsAreArray({"StartMoveMsg", "ScrollBarMove", "EndMoveMsg", "ScrollBarMove"}));
}

// Its own messages, as its parts' events bring them, do nothing while it is disabled.
TEST_F(ScrollBarTest, ADisabledBarIgnoresItsOwnMessages) {
  LoadWidget(ScrollBarFile(WithValue(0.5f, 0.1f)));
  ASSERT_FALSE(HasFatalFailure());
  Widget()->SetProperty("LocalState.bDisabled", true);
  const Long slider = static_cast<Long>(Slider()->GetInstanceID());
  for (const char* message : {"UpButton", "DownButton", "StartMoveMsg", "SliderButtonMove", "EndMoveMsg"}) {
    Widget()->Invoke(message, slider);
  }
  EXPECT_EQ(BarValue(), 0.5f);
  EXPECT_EQ(Place(Slider()), (Math::CPoint3f{0, 40, 0}));
  EXPECT_THAT(Heard(), IsEmpty());
}

// The bar takes its value's change for itself: listeners after it (of lower priority) never see
// it; those before it do.
TEST_F(ScrollBarTest, ListenersAfterTheBarNeverSeeItsValueChange) {
  LoadWidget(ScrollBarFile({}));
  ASSERT_FALSE(HasFatalFailure());
  CGrobProbe before, after;
  before.Listen(Widget(), {"SetProp"}, Core::INotifier::eDefaultPriority + 1);
  after.Listen(Widget(), {"SetProp"}, Core::INotifier::eDefaultPriority - 1);
  Widget()->SetProperty(kValue, 0.5f);
  Widget()->SetProperty("ScrollBarData.fDelta", 0.2f);
  EXPECT_THAT(after.heard, ElementsAreArray({"prop ScrollBarData.fDelta"}));
  EXPECT_THAT(before.heard, ElementsAreArray({"prop ScrollBarData.fValue", "prop ScrollBarData.fDelta"}));
}

// Each shipped scroll bar, under its widget name and under the name a scroll-bar panel gives,
// stops at the end of its track when the user drags its slider beyond, and steps back from there
// by its delta at a click of the end button.
TEST_F(ScrollBarTest, TheShippedScrollBarsStopAtTheEndAndStepBack) {
  struct Row {
    const char* file;
    std::pair<Long, Long> beyond;
    Math::CPoint3f end;
  };
  const Row rows[] = {
      {"Dat/GUI/Grobs/Instances/Widgets/VScrollBar.Grob.qxx", {3, 400}, {0, 160, 0}},
      {"Dat/GUI/Grobs/Instances/VScrollBarFile.Grob.qxx", {3, 400}, {0, 160, 0}},
      {"Dat/GUI/Grobs/Instances/Widgets/HScrollBar.Grob.qxx", {400, -3}, {160, 0, 0}},
      {"Dat/GUI/Grobs/Instances/HScrollBarFile.Grob.qxx", {400, -3}, {160, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    LoadWidget(std::string("<Grob template=\"") + row.file + "\" name=\"Widget\">\n" +
               "  <P n=\"p3Position\" t=\"p3\" v=\"20 30 0\"/>\n</Grob>\n");
    ASSERT_FALSE(HasFatalFailure());
    Drag(Slider(), {row.beyond});
    EXPECT_EQ(BarValue(), 1);
    EXPECT_EQ(Place(Slider()), row.end);
    Click(Part("ButtonDown"));
    EXPECT_FLOAT_EQ(BarValue(), 0.9f);
    EXPECT_THAT(MissingPartWarnings(), IsEmpty());
    Unload();
  }
}

// ---- Scroll-bar panel ----

class ScrollBarPanelTest : public SlidingTest {};

// It names the two shipped scroll bars, which load.
TEST_F(ScrollBarPanelTest, ItNamesTheShippedScrollBars) {
  LoadWidget(WidgetGrob("Wexel::CSBPanelEventProcessor", 200, 200, "", {}));
  ASSERT_FALSE(HasFatalFailure());
  const std::pair<const char*, const char*> named[] = {
      {"SBPanelData.sHScrollBarFile", "Dat/GUI/Grobs/Instances/HScrollBarFile.Grob.qxx"},
      {"SBPanelData.sVScrollBarFile", "Dat/GUI/Grobs/Instances/VScrollBarFile.Grob.qxx"}};
  for (const auto& [property, file] : named) {
    EXPECT_EQ(Value<std::string>(Widget(), property), file);
    AutoPtr<Voxadel::IGrob> bar = Load(file);
    ASSERT_NE(bar, nullptr) << file;
    EXPECT_TRUE(bar->ExistProperty(kValue, nullptr)) << file;
  }
  // Letting go of the behaviour takes them away.
  Widget()->SetProperty("soEventProcessor", "");
  EXPECT_FALSE(Widget()->ExistProperty("SBPanelData.sHScrollBarFile", nullptr));
  EXPECT_FALSE(Widget()->ExistProperty("SBPanelData.sVScrollBarFile", nullptr));
}

// A paint changes nothing on the panel and reaches nothing it holds, whatever its state; the
// plain widget behaviour, beside it, does both.
TEST_F(ScrollBarPanelTest, APaintLeavesItsLookAndReachesNoneOfItsSubGrobs) {
  struct Row {
    const char* behaviour;
    std::vector<const char*> before;  // messages or "disable"
    const char* look;
    std::size_t innerPaints;
  };
  const Row rows[] = {
      {"Wexel::CSBPanelEventProcessor", {}, "RepresentationNormal", 0},
      {"Wexel::CSBPanelEventProcessor", {"disable"}, "RepresentationNormal", 0},
      {"Wexel::CSBPanelEventProcessor", {"MouseInMsg"}, "RepresentationNormal", 0},
      {kPlainBehaviour, {"disable"}, "RepresentationDisabled", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.behaviour) + (row.before.empty() ? "" : std::string(", ") + row.before[0]));
    LoadWidget(WidgetGrob(row.behaviour, 200, 200, "", {PartGrob("Inner", kPlainBehaviour, {10, 10, 0}, 20, 20)}));
    ASSERT_FALSE(HasFatalFailure());
    AutoPtr<CMessageLog> innerPaints = Make<CMessageLog>(std::vector<std::string>{"PaintMsg"});
    Part("Inner")->AddProcessor(innerPaints);
    for (const char* step : row.before) {
      if (std::string(step) == "disable") {
        Widget()->SetProperty("LocalState.bDisabled", true);
      } else {
        Widget()->Invoke(step, 0);
      }
    }
    Widget()->Invoke("PaintMsg", 0);
    EXPECT_EQ(Value<std::string>(Widget(), "sRepresentationActive"), row.look);
    EXPECT_THAT(innerPaints->heard, SizeIs(row.innerPaints));
    Unload();
  }
}
