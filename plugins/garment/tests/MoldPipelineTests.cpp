// The mold pipeline over the small torso with recording modifiers: the mold loaded and copied, the
// modifiers wired as they are added, what "UpdateMesh", the selection notifications, auto update and
// commits evaluate and send, the shapes kept between the modifiers and written back when one is
// made active, a chain stopped by a modifier, a second mold, and the pipeline's end.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MoldPipelineFixture.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Names = std::vector<std::string>;

CPoint3f MovedX(CPoint3f p, float dx) { return {p.x + dx, p.y, p.z}; }
std::vector<CPoint3f> MovedX(std::vector<CPoint3f> points, float dx) {
  for (CPoint3f& p : points) p = MovedX(p, dx);
  return points;
}

// ------------------------------------------------------------------------------------------------
// The object and its mold.

TEST_F(MoldPipelineTest, AnswersItsInterfacesAndIsSavedAsCMoldPipelineInVersionOne) {
  for (Long iid : {Mirevo::IMoldPipeline::iid, Core::ISerializable::iid, Mirevo::INotifyGenerator::iid,
                   Mirevo::ISensitive::iid}) {
    EXPECT_NE(pipeline->GetInterface(iid), nullptr) << iid;
  }
  auto* savable = As<Core::ISerializable>(pipeline);
  EXPECT_STREQ(savable->GetName(), "CMoldPipeline");
  EXPECT_EQ(savable->GetVersion(), 1);
  EXPECT_EQ(pipeline->GetImplID(), 74494u);
  EXPECT_EQ(pipeline->GetNumModifiers(), 0u);
}

// The evaluated mold is a copy with sections of its own; the one shape kept is the mold's as
// loaded, one entry per section.
TEST_F(MoldPipelineTest, SetMoldLoadsTheWorkingMoldCopiesItAndKeepsItsShape) {
  SetSmallTorso();
  ASSERT_EQ(Working().GetNumSections(), 8u);
  ASSERT_EQ(Evaluated().GetNumSections(), 8u);
  const Mirevo::CMoldSnapshots& shapes = Concrete().Snapshots();
  ASSERT_EQ(shapes.Count(), 1u);
  ASSERT_EQ(shapes.At(0).size(), 8u);
  for (std::uint16_t s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    EXPECT_NE(Working().GetSection(s).Get(), Evaluated().GetSection(s).Get());
    EXPECT_EQ(Points(Evaluated(), s), Points(Working(), s));
    EXPECT_EQ(shapes.At(0)[s].points, Points(Working(), s));
    EXPECT_EQ(shapes.At(0)[s].state != 0, Working().GetSection(s)->GetState());
  }
}

TEST_F(MoldPipelineTest, AMoldThatDoesNotLoadAnswersFalseAndKeepsNoShape) {
  EXPECT_FALSE(pipeline->SetMold("Molds/Missing/Missing"));
  EXPECT_EQ(Concrete().Snapshots().Count(), 0u);
  EXPECT_EQ(Working().GetNumSections(), 0u);
}

// ------------------------------------------------------------------------------------------------
// Adding modifiers.

struct HistoryCase {
  const char* name;
  enum { Kept, Empty, Foreign } held;
  Names calls;
};
void PrintTo(const HistoryCase& c, std::ostream* out) { *out << c.name; }

class MoldPipelineAdding : public MoldPipelineTest, public ::testing::WithParamInterface<HistoryCase> {};

// Its mold, the node that shows the working mold and the history, then Create; never the
// environment. The shape after it is the working mold's as it is now.
TEST_P(MoldPipelineAdding, WiresTheModifierThenCreatesItAndKeepsTheWorkingShapeAfterIt) {
  const HistoryCase& c = GetParam();
  kernel.GetConfigSystem()->RemoveProperty(kActionManagerKey);
  ICommon* held = c.held == HistoryCase::Kept ? history->GetInterface(ICommon::iid)
                  : c.held == HistoryCase::Foreign ? heard->GetInterface(ICommon::iid)
                                                   : nullptr;
  kernel.GetConfigSystem()->AddPropertyObject(kActionManagerKey, held);
  SetSmallTorso();
  Edit(3, 4.0f);

  AutoPtr<CRecordingModifier> modifier = Added(1, 1.0f);
  EXPECT_EQ(modifier->calls, c.calls);
  EXPECT_EQ(modifier->mold, &Working());
  EXPECT_EQ(modifier->manager, c.held == HistoryCase::Kept ? static_cast<Mirevo::IActionManager*>(history) : nullptr);
  ASSERT_NE(modifier->sceneNode, nullptr);
  EXPECT_EQ(modifier->sceneNode->GetContent(), As<Render::IRenderSystemClient>(&Working()));

  ASSERT_EQ(pipeline->GetNumModifiers(), 1u);
  EXPECT_EQ(pipeline->GetModifier(0), static_cast<Mirevo::IMoldModifier*>(modifier));
  const Mirevo::CMoldSnapshots& shapes = Concrete().Snapshots();
  ASSERT_EQ(shapes.Count(), 2u);
  ASSERT_EQ(shapes.At(0).size(), 8u);
  ASSERT_EQ(shapes.At(1).size(), 8u);
  EXPECT_EQ(shapes.At(1)[3].points, Points(Working(), 3));
  EXPECT_NE(shapes.At(0)[3].points, Points(Working(), 3));
}

INSTANTIATE_TEST_SUITE_P(
    Histories, MoldPipelineAdding,
    ::testing::Values(HistoryCase{"KeptHistory", HistoryCase::Kept, {"SetMold", "SetSceneNode", "SetActionManager", "Create"}},
                      HistoryCase{"EmptyProperty", HistoryCase::Empty, {"SetMold", "SetSceneNode", "Create"}},
                      HistoryCase{"ForeignObject", HistoryCase::Foreign, {"SetMold", "SetSceneNode", "Create"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoldPipelineTest, TheEnvironmentGoesToEveryListedModifierInOrderAndNotToLaterOnes) {
  SetSmallTorso();
  AutoPtr<CRecordingModifier> first = Added(1, 1.0f);
  AutoPtr<CRecordingModifier> second = Added(2, 1.0f);
  first->calls.clear();
  second->calls.clear();
  pipeline->SetEnvironment(nullptr, nullptr);
  EXPECT_THAT(first->calls, ElementsAre("SetEnvironment"));
  EXPECT_THAT(second->calls, ElementsAre("SetEnvironment"));
  AutoPtr<CRecordingModifier> later = Added(3, 1.0f);
  EXPECT_EQ(later->Count("SetEnvironment"), 0);
}

TEST_F(MoldPipelineTest, IsModifiedWhenAnyListedModifierIs) {
  SetSmallTorso();
  EXPECT_FALSE(pipeline->IsModified());
  AutoPtr<CRecordingModifier> first = Added(1, 1.0f);
  AutoPtr<CRecordingModifier> second = Added(2, 1.0f);
  EXPECT_FALSE(pipeline->IsModified());
  second->modified = true;
  EXPECT_TRUE(pipeline->IsModified());
}

// ------------------------------------------------------------------------------------------------
// What is evaluated and sent. Two modifiers on section 1 (steps 1 and 10), the first or none
// active as the case sets up.

class TwoModifiers : public MoldPipelineTest {
public:
  void SetUp() override {
    MoldPipelineTest::SetUp();
    SetSmallTorso();
    first = Added(1, 1.0f);
    second = Added(1, 10.0f);
    ASSERT_EQ(Evaluated().GetNumSections(), 8u);
  }
  void TearDown() override {
    first = nullptr;
    second = nullptr;
    MoldPipelineTest::TearDown();
  }
  void ActivateFirst() { pipeline->SetActiveModifier(first); }

  AutoPtr<CRecordingModifier> first;
  AutoPtr<CRecordingModifier> second;
};

struct NotifyCase {
  const char* name;
  void (*act)(TwoModifiers&);
  Names heard;
  int firstApplies;
  int secondApplies;
};
void PrintTo(const NotifyCase& c, std::ostream* out) { *out << c.name; }

class MoldPipelineSends : public TwoModifiers, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(MoldPipelineSends, OnlyWhatTheCaseEvaluates) {
  const NotifyCase& c = GetParam();
  c.act(*this);
  EXPECT_EQ(heard->names, c.heard);
  EXPECT_EQ(first->Count("Apply"), c.firstApplies);
  EXPECT_EQ(second->Count("Apply"), c.secondApplies);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, MoldPipelineSends,
    ::testing::Values(
        NotifyCase{"UpdateMeshWithNoneActive", [](TwoModifiers& t) { t.Edit(1, 5); t.DrawWorking(); }, {}, 0, 0},
        NotifyCase{"UpdateMeshWithAutoUpdateOff",
                   [](TwoModifiers& t) {
                     t.ActivateFirst();
                     t.pipeline->SetAutoUpdate(false);
                     t.Edit(1, 5);
                     t.DrawWorking();
                   },
                   {}, 0, 0},
        NotifyCase{"UpdateMeshWithNothingChanged", [](TwoModifiers& t) { t.ActivateFirst(); t.DrawWorking(); }, {}, 0, 0},
        NotifyCase{"UpdateMeshWithASectionChanged",
                   [](TwoModifiers& t) { t.ActivateFirst(); t.Edit(1, 5); t.DrawWorking(); },
                   {"UpdateFabricPipeline"}, 1, 1},
        NotifyCase{"AutoUpdateOnWhileOn", [](TwoModifiers& t) { t.pipeline->SetAutoUpdate(true); }, {}, 0, 0},
        NotifyCase{"AutoUpdateOffThenOnWithNoneActive",
                   [](TwoModifiers& t) { t.pipeline->SetAutoUpdate(false); t.pipeline->SetAutoUpdate(true); },
                   {"ForceEvaluate"}, 0, 0},
        NotifyCase{"AutoUpdateOffThenOnWhileActive",
                   [](TwoModifiers& t) {
                     t.ActivateFirst();
                     t.pipeline->SetAutoUpdate(false);
                     t.pipeline->SetAutoUpdate(true);
                   },
                   {"ForceEvaluate"}, 1, 1},
        NotifyCase{"CommitWithNothingChanged", [](TwoModifiers& t) { t.ActivateFirst(); t.pipeline->CommitActiveModifier(); }, {}, 0, 0},
        NotifyCase{"CommitWithASectionChanged",
                   [](TwoModifiers& t) { t.ActivateFirst(); t.Edit(1, 5); t.pipeline->CommitActiveModifier(); },
                   {"ForceEvaluate"}, 0, 1},
        NotifyCase{"CommitWithNoneActive", [](TwoModifiers& t) { t.Edit(1, 5); t.pipeline->CommitActiveModifier(); }, {}, 0, 0},
        NotifyCase{"UpdateMeshAfterACommit",
                   [](TwoModifiers& t) {
                     t.ActivateFirst();
                     t.pipeline->CommitActiveModifier();
                     t.Edit(1, 5);
                     t.DrawWorking();
                   },
                   {}, 0, 0},
        NotifyCase{"UpdateMeshAfterDeactivateCurrent",
                   [](TwoModifiers& t) {
                     t.ActivateFirst();
                     t.pipeline->DeactivateCurrent();
                     t.Edit(1, 5);
                     t.DrawWorking();
                   },
                   {"UpdateFabricPipeline"}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Committing with nothing changed only deactivates; with none active there is nothing to commit:
// no modifier is deactivated and no shape is taken.
TEST_F(TwoModifiers, CommitDeactivatesTheActiveModifierOnlyOnce) {
  ActivateFirst();
  pipeline->CommitActiveModifier();
  EXPECT_EQ(first->Count("Deactivate"), 1);
  EXPECT_EQ(Concrete().ActiveIndex(), -1);

  Edit(1, 5);
  const std::vector<Mirevo::MoldSnapshot> before = {Concrete().Snapshots().At(0), Concrete().Snapshots().At(1),
                                                    Concrete().Snapshots().At(2)};
  pipeline->CommitActiveModifier();
  EXPECT_EQ(first->Count("Deactivate"), 1);
  EXPECT_EQ(second->Count("Deactivate"), 0);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(Concrete().Snapshots().At(i)[1].points, before[i][1].points) << i;
  }
  EXPECT_THAT(heard->names, IsEmpty());
}

// DeactivateCurrent hides the modifier's work but keeps it the active one; with none active it
// does nothing.
TEST_F(TwoModifiers, DeactivateCurrentKeepsTheActiveIndex) {
  pipeline->DeactivateCurrent();
  EXPECT_EQ(first->Count("Deactivate"), 0);
  ActivateFirst();
  pipeline->DeactivateCurrent();
  EXPECT_EQ(first->Count("Deactivate"), 1);
  EXPECT_EQ(Concrete().ActiveIndex(), 0);
}

struct SelectionCase {
  const char* name;
  bool active;
  const char* told;
  int heardByFirst;
};
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class MoldPipelineSelections : public TwoModifiers, public ::testing::WithParamInterface<SelectionCase> {};

// The selection notifications reach the active modifier only; other names reach no modifier.
TEST_P(MoldPipelineSelections, ReachTheActiveModifier) {
  const SelectionCase& c = GetParam();
  if (c.active) ActivateFirst();
  TellWorking(c.told);
  EXPECT_EQ(first->Count("OnSelectionChanged"), c.heardByFirst);
  EXPECT_EQ(second->Count("OnSelectionChanged"), 0);
  EXPECT_THAT(heard->names, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Names, MoldPipelineSelections,
                         ::testing::Values(SelectionCase{"LineSelect", true, "_LINE_SELECT_", 1},
                                           SelectionCase{"ClearSelection", true, "ClearSelection", 1},
                                           SelectionCase{"LineSelectWithNoneActive", false, "_LINE_SELECT_", 0},
                                           SelectionCase{"AnotherName", true, "_LINE_SELECTED", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoModifiers, TheMoldsOwnClearSelectionReachesTheActiveModifier) {
  ActivateFirst();
  Working().ClearSelection();
  EXPECT_EQ(first->Count("OnSelectionChanged"), 1);
}

// ------------------------------------------------------------------------------------------------
// Shapes between the modifiers.

// The user moves section 1 by 1 with the first modifier active and commits: the second modifier
// then works on the working mold (10 more), and the shapes after each are kept. Making a modifier
// active shows the shape after it.
TEST_F(TwoModifiers, SetActiveModifierShowsTheShapeAfterThatModifier) {
  const std::vector<CPoint3f> loaded = Points(Working(), 1);
  ActivateFirst();
  Edit(1, 1);
  pipeline->CommitActiveModifier();
  EXPECT_EQ(Points(Evaluated(), 1), MovedX(loaded, 11)) << "a full evaluation with none active shows the last shape";

  pipeline->SetActiveModifier(second);
  EXPECT_EQ(Points(Working(), 1), MovedX(loaded, 11));
  EXPECT_FALSE(Working().IsSectionChanged(1));
  EXPECT_EQ(Concrete().ActiveIndex(), 1);
  EXPECT_EQ(second->Count("Activate"), 1);
  EXPECT_EQ(first->Count("Deactivate"), 1) << "only the commit deactivated it";

  pipeline->SetActiveModifier(first);
  EXPECT_EQ(Points(Working(), 1), MovedX(loaded, 1));
  EXPECT_EQ(Concrete().ActiveIndex(), 0);
  EXPECT_EQ(second->Count("Deactivate"), 0) << "the one active before is left as it is";

  AutoPtr<CRecordingModifier> unlisted = Made<CRecordingModifier>(1, 100.0f);
  pipeline->SetActiveModifier(unlisted);
  EXPECT_EQ(Concrete().ActiveIndex(), 0);
  EXPECT_THAT(unlisted->calls, IsEmpty());
  EXPECT_EQ(Points(Working(), 1), MovedX(loaded, 1));
}

// A full evaluation with none active writes the last shape into the evaluated mold and applies
// nothing.
TEST_F(TwoModifiers, AFullEvaluationWithNoneActiveCopiesTheLastShape) {
  const std::vector<CPoint3f> loaded = Points(Working(), 1);
  ActivateFirst();
  Edit(1, 1);
  pipeline->CommitActiveModifier();
  Evaluated().GetSection(1)->SetPoint(0, 500, 500, 500);
  Evaluated().GetSection(5)->SetPoint(0, 500, 500, 500);
  const int applies = first->Count("Apply") + second->Count("Apply");

  pipeline->SetAutoUpdate(false);
  pipeline->SetAutoUpdate(true);
  EXPECT_EQ(Points(Evaluated(), 1), MovedX(loaded, 11));
  EXPECT_EQ(Points(Evaluated(), 5), Points(Working(), 5));
  EXPECT_EQ(first->Count("Apply") + second->Count("Apply"), applies);
}

// The changed-only shapes keep one entry per section: after the commit below the shape after the
// second modifier still holds every section at its place, and writing it back moves only section 2.
TEST_F(MoldPipelineTest, EveryShapeKeepsOneEntryPerSectionAfterChangedOnlyUpdates) {
  SetSmallTorso();
  AutoPtr<CRecordingModifier> first = Added(2, 1.0f);
  AutoPtr<CRecordingModifier> second = Added(2, 10.0f);
  std::vector<std::vector<CPoint3f>> loaded;
  for (std::uint16_t s = 0; s < 8; ++s) loaded.push_back(Points(Working(), s));

  pipeline->SetActiveModifier(first);
  Edit(2, 1);
  pipeline->CommitActiveModifier();
  const Mirevo::CMoldSnapshots& shapes = Concrete().Snapshots();
  ASSERT_EQ(shapes.Count(), 3u);
  for (std::size_t i = 0; i < shapes.Count(); ++i) EXPECT_EQ(shapes.At(i).size(), 8u) << i;

  pipeline->SetActiveModifier(second);
  for (std::uint16_t s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Points(Working(), s), s == 2 ? MovedX(loaded[s], 11) : loaded[s]);
    EXPECT_EQ(Points(Evaluated(), s), s == 2 ? MovedX(loaded[s], 11) : loaded[s]);
  }

  // While the second is active only section 2 is evaluated from the shape before it.
  second->calls.clear();
  Edit(2, 3);
  DrawWorking();
  EXPECT_EQ(Points(Evaluated(), 2), MovedX(loaded[2], 11));
  EXPECT_EQ(Points(Evaluated(), 0), loaded[0]);
  EXPECT_THAT(heard->names, ElementsAre("ForceEvaluate", "UpdateFabricPipeline"));
}

// Listed twice, a modifier is applied twice in every evaluation, and created twice.
TEST_F(MoldPipelineTest, AModifierAddedTwiceIsAppliedTwice) {
  SetSmallTorso();
  const std::vector<CPoint3f> loaded = Points(Working(), 1);
  AutoPtr<CRecordingModifier> twice = Added(1, 1.0f);
  pipeline->AddModifier(twice);
  ASSERT_EQ(pipeline->GetNumModifiers(), 2u);
  EXPECT_EQ(pipeline->GetModifier(1), pipeline->GetModifier(0));
  EXPECT_EQ(twice->Count("Create"), 2);

  pipeline->SetActiveModifier(twice);
  EXPECT_EQ(Concrete().ActiveIndex(), 0) << "found at its first place";
  Edit(1, 0);
  DrawWorking();
  EXPECT_EQ(twice->Count("Apply"), 2);
  EXPECT_EQ(Points(Evaluated(), 1), MovedX(loaded, 2));
}

// A modifier that answers false stops the chain there; the shared strips are rebuilt from the
// evaluated mold all the same and the fabric is told.
TEST_F(MoldPipelineTest, AModifierThatStopsTheChainStillLetsTheStripsRebuildAndTheFabricHear) {
  SetSmallTorso();
  AutoPtr<CRecordingModifier> before = Added(3, 0.0f);
  AutoPtr<CRecordingModifier> stopping = Added(1, 1.0f, false);
  AutoPtr<CRecordingModifier> after = Added(1, 10.0f);
  const std::vector<CPoint3f> loaded = Points(Working(), 1);
  pipeline->SetActiveModifier(stopping);

  Edit(1, 5);
  DrawWorking();
  EXPECT_EQ(before->Count("Apply"), 0) << "the evaluation starts at the active modifier";
  EXPECT_EQ(stopping->Count("Apply"), 1);
  EXPECT_EQ(after->Count("Apply"), 0);
  EXPECT_EQ(Points(Evaluated(), 1), MovedX(loaded, 1));
  EXPECT_THAT(heard->names, ElementsAre("UpdateFabricPipeline"));

  // The strips seen through the working mold carry the evaluated points.
  int onSection1 = 0;
  for (std::uint16_t k = 0; k < Working().GetNumStrips(); ++k) {
    for (const Mirevo::StripVertex& v : StripVertices(Working(), k)) {
      if (Mirevo::CodeSection(v.code) != 1) continue;
      ++onSection1;
      EXPECT_EQ(v.position, Point(Evaluated(), 1, Mirevo::CodePoint(v.code))) << k;
    }
  }
  EXPECT_EQ(onSection1, 8) << "section 1's four points, in the strips below and above it";
}

// ------------------------------------------------------------------------------------------------
// Loose templates.

// The template is taken from the evaluated mold and written into the mold's folder, under
// "LooseTemplates/" and the name as given; a switched-off section is written without data.
TEST_F(MoldPipelineTest, ALooseTemplateHoldsTheEvaluatedPointsOfTheSectionsThatAreOn) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(Data());
  vfs->MountFileSystem(500, "./", "./");  // where the program creates its files
  std::filesystem::current_path(previous);
  SetSmallTorso();
  std::filesystem::create_directories(OnDisk("Molds/Small/LooseTemplates"));
  AutoPtr<CRecordingModifier> edited = Added(1, 0.0f);
  pipeline->SetActiveModifier(edited);
  Edit(1, 2);
  Working().GetSection(3)->SetState(false);
  pipeline->CommitActiveModifier();
  ASSERT_FALSE(Evaluated().GetSection(3)->GetState());
  ASSERT_NE(Points(Evaluated(), 1), Points(Evaluated(), 0));

  pipeline->SaveLooseTemplate("t1.pkt");
  EXPECT_TRUE(std::filesystem::exists(OnDisk("Molds/Small/LooseTemplates/t1.pkt")));
  AutoPtr<Mirevo::ILoosenMoldData> read = Make<Mirevo::ILoosenMoldData>(230713);
  ASSERT_TRUE(read->Load("Molds/Small/LooseTemplates/t1.pkt"));
  ASSERT_EQ(read->GetNumSections(), 8u);
  for (std::uint16_t s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(read->HasData(s), s != 3);
    if (s != 3) {
      EXPECT_EQ(*read->GetSectionPoints(s), Points(Evaluated(), s));
    }
  }
}

// ------------------------------------------------------------------------------------------------
// A second mold, and the end.

// The list stays; every place of the chain starts again from the new mold, and the pipeline hears
// the mold once per announcement.
TEST_F(MoldPipelineTest, ASecondMoldKeepsTheListAndTakesEveryShapeAgain) {
  SetSmallTorso();
  AutoPtr<CRecordingModifier> first = Added(1, 1.0f);
  AutoPtr<CRecordingModifier> second = Added(2, 1.0f);
  ASSERT_TRUE(pipeline->SetMold(Write(MoldFiles::MakeTorsoMold({3, 5, 2, 4}), "Other").c_str()));
  ASSERT_EQ(Working().GetNumSections(), 7u);
  EXPECT_EQ(pipeline->GetNumModifiers(), 2u);
  const Mirevo::CMoldSnapshots& shapes = Concrete().Snapshots();
  ASSERT_EQ(shapes.Count(), 3u);
  for (std::size_t i = 0; i < shapes.Count(); ++i) {
    ASSERT_EQ(shapes.At(i).size(), 7u) << i;
    for (std::uint16_t s = 0; s < 7; ++s) EXPECT_EQ(shapes.At(i)[s].points, Points(Working(), s)) << i << " " << s;
  }

  pipeline->SetActiveModifier(first);
  Edit(1, 5);
  DrawWorking();
  EXPECT_THAT(heard->names, ElementsAre("UpdateFabricPipeline"));
  EXPECT_EQ(first->Count("Apply"), 1);
}

// Every modifier is destroyed; the working mold, held on by whoever shows it, no
// longer reaches the pipeline.
TEST_F(MoldPipelineTest, TheEndDestroysEveryModifierAndLeavesTheWorkingMoldQuiet) {
  SetSmallTorso();
  AutoPtr<CRecordingModifier> first = Added(1, 1.0f);
  AutoPtr<CRecordingModifier> second = Added(2, 1.0f);
  pipeline->SetActiveModifier(first);
  AutoPtr<Mirevo::IMold> shown = pipeline->GetMold();
  first->calls.clear();
  second->calls.clear();

  pipeline = nullptr;
  EXPECT_THAT(first->calls, ElementsAre("Destroy"));
  EXPECT_THAT(second->calls, ElementsAre("Destroy"));

  shown->GetSection(1)->SetPoint(0, 1, 2, 3);
  shown->SetSectionChanged(1, true);
  shown->SetDirty(true);
  Render::IRenderSystemClient* drawn = nullptr;
  Math::CTransformf transform = Math::CTransformf::Identity();
  As<Render::IRenderSystemClient>(shown)->GetSubObject(0, drawn, transform);
  EXPECT_EQ(first->Count("Apply"), 0);
  EXPECT_THAT(heard->names, IsEmpty());
}

}  // namespace
