// The edit-section modifier over the small torso in a mold pipeline, its sections dragged point by
// point with the real section edition tool through the edit viewport of its panels: the offsets the
// drags leave, undo and redo, evaluation, the reset, the selection shown and the tool's settings.
#include <cmath>
#include <filesystem>

#include "EditSectionFixture.h"
#include "ErrorHandler.h"
#include "Math/PointOps.h"
#include "Mirevo/IMold.h"
#include "MoldFiles.h"

namespace EditSectionTesting {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr u16 kSection = 1;
constexpr u16 kPoint = 0;
constexpr ULong kMoldClass = 309723;
// Up on the screen is +z for a torso ring, seen along its normal (0, 1, 0).
constexpr Pixel kUp{0, -20};
constexpr Pixel kAcross{20, 0};

Points Zeros(std::size_t count) { return Points(count, CPoint3f{0, 0, 0}); }

// The loaded section with one point put elsewhere.
Points WithPoint(Points points, u16 point, const CPoint3f& at) {
  points[point] = at;
  return points;
}

// ---- Drags ----

// Each drag grows the dragged point's offset by its move (and leaves the other offsets at 0); undo
// of the second drag puts the point, its reference and its offset back as the first left them,
// redo the second again. The first drag goes up the screen (+z), the second across it (x).
TEST_F(EditSectionTest, DragsAddUpInTheOffsetAndUndoPutsPointReferenceAndOffsetBack) {
  Activate();
  Select({kSection});
  const CPoint3f start = loaded[kSection][kPoint];
  DragPoint(kSection, kPoint, kUp);
  const CPoint3f first = PointOf(kSection, kPoint);
  DragPoint(kSection, kPoint, kAcross);
  const CPoint3f second = PointOf(kSection, kPoint);
  // The drags stay in the section's plane, each along its own screen direction.
  EXPECT_GT(first.z - start.z, 1.0f);
  EXPECT_NEAR(first.x, start.x, 1e-4f);
  EXPECT_GT(std::abs(second.x - first.x), 1.0f);
  EXPECT_NEAR(second.z, first.z, 1e-4f);
  EXPECT_NEAR(second.y, start.y, 1e-4f);

  ASSERT_THAT(history->kept, SizeIs(2));
  const Points afterFirst = WithPoint(loaded[kSection], kPoint, first);
  const Points afterSecond = WithPoint(loaded[kSection], kPoint, second);
  EXPECT_TRUE(PointsNear(PointsOf(kSection), afterSecond));
  EXPECT_TRUE(PointsNear(Edits().displacement[kSection],
                         WithPoint(Zeros(4), kPoint, (first - start) + (second - first)), 1e-5f));
  EXPECT_TRUE(PointsNear(Edits().reference[kSection], afterFirst)) << "the second drag began there";

  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(PointsNear(PointsOf(kSection), afterFirst));
  EXPECT_TRUE(PointsNear(Edits().reference[kSection], afterFirst));
  EXPECT_TRUE(PointsNear(Edits().displacement[kSection], WithPoint(Zeros(4), kPoint, first - start), 1e-5f));

  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(PointsNear(PointsOf(kSection), afterSecond));
  EXPECT_TRUE(PointsNear(Edits().reference[kSection], afterSecond));
  EXPECT_TRUE(PointsNear(Edits().displacement[kSection], Minus(afterSecond, loaded[kSection]), 1e-5f));
}

// A click on a point is a press the tool reports ("BeginUpdate", "FinishUpdate") with no move in
// between: nothing is recorded and no offset grows.
TEST_F(EditSectionTest, AClickWithoutAMoveRecordsNothing) {
  Activate();
  Select({kSection});
  ClickPoint(kSection, kPoint);
  EXPECT_THAT(history->kept, IsEmpty());
  EXPECT_TRUE(PointsNear(Edits().displacement[kSection], Zeros(4)));
  EXPECT_TRUE(PointsNear(PointsOf(kSection), loaded[kSection]));
  // The next real drag is recorded as one.
  DragPoint(kSection, kPoint, kUp);
  EXPECT_THAT(history->kept, SizeIs(1));
}

// With the neighbouring sections following (range 45: the torso rings are 40 apart), one drag moves
// sections 0 to 2 and is one undo entry, whose undo puts all three back and whose redo moves them again.
TEST_F(EditSectionTest, ADragOfSeveralSectionsIsOneUndoEntry) {
  Activate();
  Select({kSection});
  Tool()->SetRange(45.0f);
  Tool()->SetMultipleSections(true);
  DragPoint(kSection, kPoint, kUp);
  ASSERT_THAT(history->kept, SizeIs(1));
  std::vector<Points> moved;
  for (u16 s = 0; s < kTorsoSections; ++s) {
    moved.push_back(PointsOf(s));
    EXPECT_TRUE(PointsNear(Edits().displacement[s], Minus(moved[s], loaded[s]), 1e-5f)) << "section " << s;
  }
  for (u16 s : {0, 1, 2}) EXPECT_FALSE(PointsNear(moved[s], loaded[s], 0.1f)) << "section " << s << " follows";
  EXPECT_TRUE(PointsNear(moved[3], loaded[3])) << "section 3 is out of reach";
  EXPECT_THAT(Edits().changed, ElementsAre(true, true, true, false, false, false, false, false));

  ASSERT_TRUE(history->Undo());
  for (u16 s = 0; s < kTorsoSections; ++s) {
    EXPECT_TRUE(PointsNear(PointsOf(s), loaded[s])) << "section " << s;
    EXPECT_TRUE(PointsNear(Edits().displacement[s], Zeros(4), 1e-5f)) << "section " << s;
  }
  ASSERT_TRUE(history->Redo());
  for (u16 s = 0; s < kTorsoSections; ++s) EXPECT_TRUE(PointsNear(PointsOf(s), moved[s])) << "section " << s;
}

// ---- Evaluation ----

// Applying to a freshly loaded mold adds the offsets of the edited sections the mold marks changed;
// ApplyTo adds every edited section's, whatever is marked.
TEST_F(EditSectionTest, ApplyMovesTheEditedSectionsMarkedChangedAndApplyToEveryEditedSection) {
  Activate();
  for (u16 s : {1, 2}) {
    Select({s});
    DragPoint(s, kPoint, kUp);
  }
  struct Case {
    const char* name;
    bool applyTo;
    std::vector<u16> marked;
    std::vector<u16> moved;
  } cases[] = {
      {"Apply, section 1 marked", false, {1}, {1}},
      {"Apply, sections 1 to 3 marked", false, {1, 2, 3}, {1, 2}},
      {"Apply, nothing marked", false, {}, {}},
      {"ApplyTo, nothing marked", true, {}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<Mirevo::IMold> fresh = kernel.CreateObject(kMoldClass);
    ASSERT_TRUE(fresh->Load(kSmallTorso));
    for (u16 s : c.marked) fresh->SetSectionChanged(s, true);
    EXPECT_TRUE(c.applyTo ? modifier->ApplyTo(fresh) : modifier->Apply(fresh));
    for (u16 s = 0; s < kTorsoSections; ++s) {
      const bool moved = std::find(c.moved.begin(), c.moved.end(), s) != c.moved.end();
      const Points wanted = moved ? Plus(loaded[s], Edits().displacement[s]) : loaded[s];
      EXPECT_TRUE(PointsNear(ShiftTesting::PointsOf(*fresh, s), wanted)) << "section " << s;
    }
  }
}

// ---- The reset ----

// The reset puts the selected section back where it was before its drags, zeroes its offsets and
// lets it be, in one undo entry, whose undo brings the drags back.
TEST_F(EditSectionTest, TheResetTakesTheOffsetsAwayInOneUndoEntry) {
  Activate();
  Select({kSection});
  DragPoint(kSection, kPoint, kUp);
  DragPoint(kSection, kPoint, kAcross);
  const Points dragged = PointsOf(kSection);
  const Points offsets = Edits().displacement[kSection];
  Mold().ClearChangedSections();
  PanelMessage("ButtonUp", "resetButton");
  ASSERT_THAT(history->kept, SizeIs(3));
  EXPECT_TRUE(PointsNear(PointsOf(kSection), loaded[kSection]));
  EXPECT_TRUE(PointsNear(Edits().displacement[kSection], Zeros(4)));
  EXPECT_TRUE(PointsNear(Edits().reference[kSection], loaded[kSection]));
  EXPECT_FALSE(Edits().changed[kSection]);
  EXPECT_TRUE(Mold().IsSectionChanged(kSection));

  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(PointsNear(PointsOf(kSection), dragged));
  EXPECT_TRUE(PointsNear(Edits().displacement[kSection], offsets, 1e-5f));
  EXPECT_TRUE(Edits().changed[kSection]);
}

// With nothing selected the reset does nothing; a selected section without offsets is recorded by
// no entry, yet rewritten (to where it is), given zero offsets and marked changed.
TEST_F(EditSectionTest, AResetOfNothingDoesNothingAndOfAnUneditedSectionRecordsNothing) {
  Activate();
  Select({kSection});
  DragPoint(kSection, kPoint, kUp);
  const Points dragged = PointsOf(kSection);
  Select({});
  PanelMessage("ButtonUp", "resetButton");
  EXPECT_THAT(history->kept, SizeIs(1));
  EXPECT_TRUE(PointsNear(PointsOf(kSection), dragged));

  Select({2});
  Mold().ClearChangedSections();
  PanelMessage("ButtonUp", "resetButton");
  EXPECT_THAT(history->kept, SizeIs(1));
  EXPECT_TRUE(PointsNear(PointsOf(2), loaded[2]));
  EXPECT_TRUE(PointsNear(Edits().displacement[2], Zeros(4)));
  EXPECT_TRUE(Mold().IsSectionChanged(2));
}

// A reset of sections selected in descending order: each section gets its own points back when the
// reset is undone.
TEST_F(EditSectionTest, AResetOfSectionsSelectedInDescendingOrderUndoesEachToItsOwnPoints) {
  Activate();
  Select({1});
  DragPoint(1, kPoint, kUp);
  Select({3});
  DragPoint(3, kPoint, kAcross);
  const Points first = PointsOf(1);
  const Points third = PointsOf(3);
  Select({3, 1});
  PanelMessage("ButtonUp", "resetButton");
  EXPECT_TRUE(PointsNear(PointsOf(1), loaded[1]));
  EXPECT_TRUE(PointsNear(PointsOf(3), loaded[3]));
  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(PointsNear(PointsOf(1), first));
  EXPECT_TRUE(PointsNear(PointsOf(3), third));
  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(PointsNear(PointsOf(1), loaded[1]));
  EXPECT_TRUE(PointsNear(PointsOf(3), loaded[3]));
}

// ---- The selection ----

// One selected section that is on is shown alone; two, none, or one that is off empty the edit
// viewport and leave the panels where they are; the state turns on only with a section shown.
TEST_F(EditSectionTest, OneSectionIsShownAloneAndAnyOtherSelectionEmptiesTheEditViewport) {
  Activate();
  const ULong shown = wmContainer->GetNumSubGrobs();
  Mirevo::ISceneGraphNode* root = EditViewport().GetSceneRoot();
  EXPECT_FALSE(Modifier().ModifierState());
  EXPECT_FALSE(Value<bool>(Modifier().ToolContainerGrob(), "LocalState.bVisible"));

  // Selected while on, then switched off before the modifier hears of it.
  GarmentPrograms::SelectSections(Mold(), {2});
  Mold().GetSection(2)->SetState(false);
  modifier->OnSelectionChanged();
  EXPECT_EQ(root->GetNumChildren(), 0u);
  EXPECT_FALSE(Modifier().ModifierState());
  EXPECT_FALSE(modifier->IsModified());
  Mold().GetSection(2)->SetState(true);

  Select({kSection});
  ASSERT_EQ(root->GetNumChildren(), 1u);
  EXPECT_EQ(root->GetChild(0), Modifier().OwnSceneNode());
  EXPECT_EQ(Modifier().CurrentSection(), kSection);
  EXPECT_TRUE(Modifier().ModifierState());
  EXPECT_TRUE(modifier->IsModified());
  EXPECT_TRUE(Value<bool>(Modifier().ToolContainerGrob(), "LocalState.bVisible"));

  for (std::initializer_list<u16> other : {std::initializer_list<u16>{1, 2}, std::initializer_list<u16>{}}) {
    Select(other);
    EXPECT_EQ(root->GetNumChildren(), 0u) << other.size() << " selected";
    EXPECT_EQ(Modifier().CurrentSection(), -1);
    EXPECT_EQ(wmContainer->GetNumSubGrobs(), shown);
  }
  EXPECT_TRUE(Modifier().ModifierState()) << "nothing turns it off";
}

// The tool's settings are kept per section while the modifier stays active, and are back at a
// range and a shape of 0 on the section alone after the next activation.
TEST_F(EditSectionTest, TheToolSettingsOfEachSectionSurviveSwitchingUntilTheNextActivation) {
  struct Settings {
    float range, shape;
    bool multiple;
    bool operator==(const Settings&) const = default;
  };
  auto shown = [&] { return Settings{Tool()->GetRange(), Tool()->GetShape(), Tool()->GetMultipleSections()}; };
  auto set = [&](const Settings& s) {
    Tool()->SetRange(s.range);
    Tool()->SetShape(s.shape);
    Tool()->SetMultipleSections(s.multiple);
  };
  const Settings none{0.0f, 0.0f, false};
  const Settings forFirst{10.0f, 0.5f, true};
  const Settings forSecond{20.0f, 0.25f, false};
  Activate();
  Select({1});
  set(forFirst);
  Select({2});
  EXPECT_EQ(shown(), none);
  set(forSecond);
  Select({1});
  EXPECT_EQ(shown(), forFirst);
  Select({2});
  EXPECT_EQ(shown(), forSecond);

  pipeline->CommitActiveModifier();
  Activate();
  Select({1});
  EXPECT_EQ(shown(), none);
}

// The pipeline given a larger mold keeps its modifiers: at its next activation the modifier covers
// the new mold's sections, and a section past the old count is edited like any other.
TEST_F(EditSectionTest, AfterThePipelineLoadsALargerMoldItsLastSectionIsEdited) {
  Activate();
  pipeline->CommitActiveModifier();
  std::filesystem::create_directories(std::filesystem::path(Data()) / "Molds/Larger");
  ASSERT_TRUE(MoldFiles::WriteMoldFolder(Data() + "/Molds/Larger/Larger", MoldFiles::MakeTorsoMold({6, 4, 2, 3})));
  ASSERT_TRUE(pipeline->SetMold("Molds/Larger/Larger"));
  ASSERT_EQ(Mold().GetNumSections(), 10u);
  const Points before = PointsOf(9);
  Activate();
  Select({9});
  DragPoint(9, kPoint, kAcross);
  ASSERT_THAT(history->kept, SizeIs(1));
  EXPECT_TRUE(PointsNear(Edits().displacement[9], Minus(PointsOf(9), before), 1e-5f));
  EXPECT_TRUE(Edits().changed[9]);
}

// ---- Activation ----

// The three panels join the window manager and the mold the main view, which then selects; the
// edit viewport shows nothing in its own mode and colour until a section is selected. Deactivation
// takes all of it away again; the panels are loaded once.
TEST_F(EditSectionTest, ActivationShowsThePanelsAndTheMoldAndDeactivationTakesThemAway) {
  const ULong before = wmContainer->GetNumSubGrobs();
  Activate();
  EXPECT_EQ(wmContainer->GetNumSubGrobs(), before + 3);
  for (Voxadel::IGrob* grob : {Modifier().PanelGrob(), Modifier().ViewportPanelGrob(), Modifier().ToolContainerGrob()}) {
    ASSERT_NE(grob, nullptr);
    EXPECT_EQ(grob->GetParent(), wmContainer);
  }
  EXPECT_EQ(Modifier().PanelGrob()->GetInstanceName(), "EditSectionModifier");
  EXPECT_EQ(Modifier().ViewportPanelGrob()->GetInstanceName(), "EditSectionMovePanelViewport");
  EXPECT_EQ(Modifier().ToolContainerGrob()->GetInstanceName(), "EditSectionToolContainer");
  ASSERT_EQ(viewport->navigation->GetNumChildren(), 1u);
  EXPECT_EQ(viewport->mode, Mirevo::eModeSelection);
  EXPECT_EQ(EditViewport().GetViewportMode(), Mirevo::eModeNone);
  EXPECT_EQ(EditViewport().GetSecondaryMode(), Mirevo::eModePan);
  const Math::CPoint4f clear = EditViewport().GetClearColor();
  EXPECT_EQ((std::vector<float>{clear.x, clear.y, clear.z, clear.w}), (std::vector<float>{0.4f, 0.4f, 0.6f, 1.0f}));

  Voxadel::IGrob* first = Modifier().PanelGrob();
  pipeline->CommitActiveModifier();
  EXPECT_EQ(wmContainer->GetNumSubGrobs(), before);
  EXPECT_EQ(viewport->navigation->GetNumChildren(), 0u);
  Activate();
  EXPECT_EQ(Modifier().PanelGrob(), first) << "loaded once";
}

// While the panel is disabled its reset is dropped.
TEST_F(EditSectionTest, ADisabledPanelsResetIsDropped) {
  Activate();
  Select({kSection});
  DragPoint(kSection, kPoint, kUp);
  const Points dragged = PointsOf(kSection);
  Modifier().PanelGrob()->SetProperty("LocalState.bDisabled", true);
  PanelMessage("ButtonUp", "resetButton");
  EXPECT_TRUE(PointsNear(PointsOf(kSection), dragged));
  EXPECT_THAT(history->kept, SizeIs(1));
}

// A history that refuses the reset's action: the failure is logged and ends the click, which then
// changes nothing; the next click works again.
class CRefusingHistory : public CTestHistory {
public:
  Long AddAction(Mirevo::IAction* action) override {
    if (refuse) Raise("The history takes no more actions.");
    return CTestHistory::AddAction(action);
  }
  bool refuse = true;
};

TEST_F(EditSectionTest, AFailureInsideTheResetIsLoggedAndChangesNothing) {
  Activate();
  Select({kSection});
  DragPoint(kSection, kPoint, kUp);
  const Points dragged = PointsOf(kSection);
  const Points offsets = Edits().displacement[kSection];
  AutoPtr<CRefusingHistory> refusing = Make<CRefusingHistory>();
  modifier->SetActionManager(refusing);
  EXPECT_EQ(ErrorOf([&] { PanelMessage("ButtonUp", "resetButton"); }), "<no error>");
  EXPECT_THAT(Errors(), ::testing::Contains(::testing::HasSubstr("\"ButtonUp\"")));
  EXPECT_TRUE(PointsNear(PointsOf(kSection), dragged));
  EXPECT_TRUE(PointsNear(Edits().displacement[kSection], offsets));
  EXPECT_TRUE(Edits().changed[kSection]);

  refusing->refuse = false;
  PanelMessage("ButtonUp", "resetButton");
  EXPECT_TRUE(PointsNear(PointsOf(kSection), loaded[kSection]));
  EXPECT_THAT(refusing->kept, SizeIs(1));
}

}  // namespace
}  // namespace EditSectionTesting
