// The slider and its knob: a drag through the window keeps the knob on the track and gives the
// value, a value written from outside places the knob, and the parent hears of both.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "SliderFixtures.h"

using namespace WexelTesting;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace {

constexpr const char* kSlider = "Wexel::CSliderEventProcessor";
constexpr const char* kValue = "SliderData.fValue";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The track's ends; the behaviour's defaults when not given.
struct TrackEnds {
  std::optional<Math::CPoint3f> start;
  std::optional<Math::CPoint3f> end;
};

// A slider 30 x 10 whose knob, 10 x 10, stands at (0, 0, 0) in the file.
std::string SliderFile(const TrackEnds& track = {}, bool knob = true, const std::string& more = "") {
  std::string properties = more;
  if (track.start) properties += PointProperty("SliderData.p3InitPosition", *track.start);
  if (track.end) properties += PointProperty("SliderData.p3FinalPosition", *track.end);
  std::vector<std::string> parts;
  if (knob) parts.push_back(Knob({0, 0, 0}, 10, 10));
  return WidgetGrob(kSlider, 30, 10, properties, parts);
}

const TrackEnds kPointTrack{Math::CPoint3f{5, 0, 0}, Math::CPoint3f{5, 0, 0}};

const Lines kDragStart = {"StartMoveMsg", "OnStartMove"};
const Lines kSliderMove = {"SliderMove", "OnSliderMove"};
const Lines kDragEnd = {"EndMoveMsg", "OnEndMove"};

}  // namespace

class SliderTest : public SlidingTest {
protected:
  Voxadel::IGrob* KnobGrob() { return Part("SliderButton"); }
  float SliderValue() { return Value<float>(Widget(), kValue); }
};

// The knob follows the mouse by itself; what holds it stays.
TEST_F(SliderTest, AKnobDraggedAloneMovesItselfAndNotItsParent) {
  LoadWidget(WidgetGrob(kPlainBehaviour, 100, 100, "", {Knob({10, 10, 0}, 10, 10)}));
  ASSERT_FALSE(HasFatalFailure());
  Drag(KnobGrob(), {{3, 4}, {2, -1}});
  EXPECT_EQ(Place(KnobGrob()), (Math::CPoint3f{15, 13, 0}));
  EXPECT_EQ(Place(Widget()), (Math::CPoint3f{20, 30, 0}));
  EXPECT_FALSE(EventManagerCaptures());
}

// Only the component along the track counts, and the knob goes back onto the track at each move,
// at its end when dragged beyond it.
TEST_F(SliderTest, ADraggedKnobStaysOnTheTrackAndGivesTheValue) {
  struct Row {
    const char* what;
    TrackEnds track;
    std::vector<std::pair<Long, Long>> moves;
    Math::CPoint3f knob;
    float value;
  };
  const Row rows[] = {
      {"beyond the end", {}, {{30, 5}}, {20, 0, 0}, 1},
      {"before the start", {}, {{-3, 4}}, {0, 0, 0}, 0},
      {"a quarter of the way, off to the side", {}, {{5, 7}}, {5, 0, 0}, 0.25f},
      {"back from beyond the end: the knob left the end at once", {}, {{30, 0}, {-15, 0}}, {5, 0, 0}, 0.25f},
      {"a vertical track", {Math::CPoint3f{0, 0, 0}, Math::CPoint3f{0, 20, 0}}, {{6, 10}}, {0, 10, 0}, 0.5f},
      {"a track of no length: value 0", kPointTrack, {{3, 4}, {1, 1}}, {5, 0, 0}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoadWidget(SliderFile(row.track));
    ASSERT_FALSE(HasFatalFailure());
    Drag(KnobGrob(), row.moves);
    EXPECT_EQ(Place(KnobGrob()), row.knob);
    EXPECT_EQ(SliderValue(), row.value);
    Lines expected = kDragStart;
    for (std::size_t move = 0; move < row.moves.size(); ++move) expected = Join({expected, kSliderMove});
    EXPECT_THAT(Heard(), ElementsAreArray(Join({expected, kDragEnd})));
    EXPECT_THAT(MissingPartWarnings(), IsEmpty());
    Unload();
  }
}

// The value is held to 0..1 and the knob placed; the parent hears of it once. A slider without a
// knob keeps its value all the same, and says at its load that it lacks the knob.
TEST_F(SliderTest, AValueWrittenFromOutsidePlacesTheKnob) {
  struct Row {
    const char* what;
    TrackEnds track;
    bool knob;
    float written;
    float value;
    Math::CPoint3f place;
  };
  const Row rows[] = {
      {"half way", {}, true, 0.5f, 0.5f, {10, 0, 0}},
      {"beyond the end", {}, true, 1.5f, 1, {20, 0, 0}},
      {"before the start", {}, true, -0.25f, 0, {0, 0, 0}},
      {"not a number", {}, true, kNaN, 0, {0, 0, 0}},
      {"a track of no length", kPointTrack, true, 0.5f, 0.5f, {5, 0, 0}},
      {"no knob", {}, false, 1.5f, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LoadWidget(SliderFile(row.track, row.knob));
    ASSERT_FALSE(HasFatalFailure());
    Widget()->SetProperty(kValue, row.written);
    EXPECT_EQ(SliderValue(), row.value);
    if (row.knob) {
      EXPECT_EQ(Place(KnobGrob()), row.place);
      EXPECT_THAT(MissingPartWarnings(), IsEmpty());
    } else {
      ASSERT_THAT(MissingPartWarnings(), SizeIs(1));
      EXPECT_THAT(MissingPartWarnings()[0], HasSubstr("\"Widget\" has no child \"SliderButton\""));
    }
    EXPECT_THAT(Heard(), ElementsAreArray(kSliderMove));
    Unload();
  }
}

// A panel's file may give the value: the knob shows it from the start, and nobody hears of it.
TEST_F(SliderTest, AValueTheFileGivesPlacesTheKnobAtTheLoad) {
  LoadWidget(SliderFile({}, true, FloatProperty(kValue, 1.25f)));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(SliderValue(), 1);
  EXPECT_EQ(Place(KnobGrob()), (Math::CPoint3f{20, 0, 0}));
  EXPECT_THAT(Heard(), IsEmpty());
}

// The hand places the knob during a drag; the value written meanwhile is kept, and the next
// value written after the drag places the knob again.
TEST_F(SliderTest, AValueWrittenDuringADragLeavesTheKnobToTheHand) {
  LoadWidget(SliderFile());
  ASSERT_FALSE(HasFatalFailure());
  Press(KnobGrob());
  MoveBy(5, 0);
  Widget()->SetProperty(kValue, 0.75f);
  EXPECT_EQ(Place(KnobGrob()), (Math::CPoint3f{5, 0, 0}));
  EXPECT_EQ(SliderValue(), 0.75f);
  MoveBy(1, 0);
  EXPECT_EQ(Place(KnobGrob()), (Math::CPoint3f{6, 0, 0}));
  EXPECT_FLOAT_EQ(SliderValue(), 0.3f);
  Release();
  Widget()->SetProperty(kValue, 0.5f);
  EXPECT_EQ(Place(KnobGrob()), (Math::CPoint3f{10, 0, 0}));
  EXPECT_THAT(Heard(), ElementsAreArray(Join({kDragStart, kSliderMove, kSliderMove, kDragEnd, kSliderMove})));
}

// The knob's events reach a disabled slider as its messages, which it ignores: no drag starts, so
// a value written afterwards still places the knob.
TEST_F(SliderTest, ADisabledSliderIgnoresItsOwnMessages) {
  LoadWidget(SliderFile());
  ASSERT_FALSE(HasFatalFailure());
  Widget()->SetProperty("LocalState.bDisabled", true);
  const Long knob = static_cast<Long>(KnobGrob()->GetInstanceID());
  for (const char* message : {"StartMoveMsg", "SliderButtonMove", "EndMoveMsg", "StartMoveMsg"}) {
    Widget()->Invoke(message, knob);
  }
  EXPECT_THAT(Heard(), IsEmpty());
  Widget()->SetProperty(kValue, 0.5f);
  EXPECT_EQ(Place(KnobGrob()), (Math::CPoint3f{10, 0, 0}));
}

// The slider takes its value's change for itself: listeners after it (of lower priority) never
// see it; those before it do.
TEST_F(SliderTest, ListenersAfterTheSliderNeverSeeItsValueChange) {
  LoadWidget(SliderFile());
  ASSERT_FALSE(HasFatalFailure());
  CGrobProbe before, after;
  before.Listen(Widget(), {"SetProp"}, Core::INotifier::eDefaultPriority + 1);
  after.Listen(Widget(), {"SetProp"}, Core::INotifier::eDefaultPriority - 1);
  Widget()->SetProperty(kValue, 0.5f);
  Widget()->SetProperty("SliderData.p3FinalPosition", Math::CPoint3f{40, 0, 0});
  EXPECT_THAT(after.heard, ElementsAreArray({"prop SliderData.p3FinalPosition"}));
  EXPECT_THAT(before.heard, ElementsAreArray({"prop SliderData.fValue", "prop SliderData.p3FinalPosition"}));
}

// The shipped slider, dragged by the user past either end, stops there.
TEST_F(SliderTest, TheShippedSliderStopsAtEitherEnd) {
  LoadWidget("<Grob template=\"Dat/GUI/Grobs/Instances/Widgets/Slider.Grob.qxx\" name=\"Widget\">\n"
             "  <P n=\"p3Position\" t=\"p3\" v=\"20 30 0\"/>\n" + FloatProperty(kValue, 0.5f) + SlidingAttachments() +
             "</Grob>\n");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Place(KnobGrob()), (Math::CPoint3f{92, 0, 0}));
  Drag(KnobGrob(), {{60, 3}, {200, 0}});
  EXPECT_EQ(SliderValue(), 1);
  EXPECT_EQ(Place(KnobGrob()), (Math::CPoint3f{184, 0, 0}));
  Drag(KnobGrob(), {{-500, -9}});
  EXPECT_EQ(SliderValue(), 0);
  EXPECT_EQ(Place(KnobGrob()), (Math::CPoint3f{0, 0, 0}));
  EXPECT_THAT(MissingPartWarnings(), IsEmpty());
}
