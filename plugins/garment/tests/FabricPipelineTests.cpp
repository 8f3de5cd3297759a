// The fabric pipeline over the small torso with recording fabric modifiers: the two fabrics and the
// strip copies, the modifiers wired as they are added, which modifier is active and when the
// pipeline listens to the working fabric, what each notification applies and in which order, the
// working fabric's edits written back into the mold's strips, the road by which an evaluation
// reaches the working fabric, and the pipeline's end.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "FabricPipelineFixture.h"
#include "StripFixtures.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

Render::IRenderSystemClient* ClientOf(Mirevo::IFabric& fabric) { return As<Render::IRenderSystemClient>(&fabric); }

// The strip's four lists as comparable values.
struct Lists {
  std::vector<CPoint3f> positions;
  std::vector<std::uint32_t> codes;
  std::vector<std::array<std::uint32_t, 8>> triangles;
  std::vector<CPoint3f> texturePositions;
  std::vector<std::uint32_t> textureCodes;
  std::vector<std::array<std::uint32_t, 4>> textureTriangles;
  bool operator==(const Lists&) const = default;
};
Lists ListsOf(Mirevo::IStrip& strip) {
  const Mirevo::StripGeometry g = Mirevo::TakeStripGeometry(strip);
  return {g.positions, g.codes, Words(g.triangles), g.texturePositions, g.textureCodes, Words(g.textureTriangles)};
}

// A strip of the mold replaced by the sample band, with flags of its own.
void FillWithSample(Mirevo::IStrip& strip, std::uint16_t id) {
  strip.Clear();
  FillStrip(strip, SampleStrip());
  strip.SetStripId(id);
  strip.SetVisible(true);
  strip.SetCut(false);
}

// ------------------------------------------------------------------------------------------------
// The object and its fabrics.

TEST_F(FabricPipelineTest, AnswersItsInterfacesAndIsSavedAsCFabricPipelineInVersionZero) {
  for (Long iid : {Mirevo::IFabricPipeline::iid, Mirevo::INotifyGenerator::iid, Core::ISerializable::iid}) {
    EXPECT_NE(pipeline->GetInterface(iid), nullptr) << iid;
  }
  EXPECT_EQ(pipeline->GetInterface(Mirevo::ISensitive::iid), nullptr);
  auto* savable = As<Core::ISerializable>(pipeline);
  EXPECT_STREQ(savable->GetName(), "CFabricPipeline");
  EXPECT_EQ(savable->GetVersion(), 0);
  EXPECT_EQ(pipeline->GetImplID(), 881989u);
  EXPECT_EQ(pipeline->GetNumModifiers(), 0u);
  EXPECT_EQ(pipeline->GetFabric(), nullptr);
  EXPECT_EQ(Concrete().ActiveIndex(), -1);
}

// The evaluated fabric's elements are the mold's own strips; the working fabric's are copies of
// them with their lists and strip id, not their changed, visible or cut flags. The scene node shows
// the working fabric.
TEST_F(FabricPipelineTest, BuildFabricPutsTheMoldsStripsInTheEvaluatedFabricAndCopiesInTheWorkingOne) {
  Mirevo::IStrip& sample = *mold->GetStrip(1);
  FillWithSample(sample, 7);
  sample.SetVisible(false);
  sample.SetCut(true);
  ASSERT_TRUE(sample.IsChanged());
  Build();

  ASSERT_NE(pipeline->GetFabric(), nullptr);
  ASSERT_EQ(Evaluated().GetNumElements(), 5u);
  ASSERT_EQ(Working().GetNumElements(), 5u);
  EXPECT_NE(&Working(), &Evaluated());
  for (std::uint16_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Evaluated().GetElement(i), mold->GetStrip(i));
    Mirevo::IStrip& copy = *Working().GetElement(i);
    EXPECT_NE(&copy, mold->GetStrip(i));
    EXPECT_EQ(ListsOf(copy), ListsOf(*mold->GetStrip(i)));
    EXPECT_EQ(copy.GetStripId(), mold->GetStrip(i)->GetStripId());
  }
  Mirevo::IStrip& copied = *Working().GetElement(1);
  EXPECT_EQ(copied.GetStripId(), 7);
  EXPECT_FALSE(copied.IsChanged());
  EXPECT_TRUE(copied.IsVisible());
  EXPECT_FALSE(copied.IsCut());
  EXPECT_EQ(Concrete().GetSceneNode()->GetContent(), ClientOf(Working()));
}

// The copies are the pipeline's: the working fabric holds no reference on them, and a rebuild for
// another mold makes new ones.
TEST_F(FabricPipelineTest, ASecondBuildReplacesBothFabricsAndTheCopiesAndKeepsTheList) {
  Build();
  AutoPtr<CRecordingFabricModifier> first = Added("m0");
  AutoPtr<Mirevo::IFabric> oldWorking = &Working();
  const Mirevo::IFabric* oldEvaluated = pipeline->GetFabric();
  AutoPtr<Mirevo::IMold> other = NewMold();
  ASSERT_TRUE(other->Load(Write(MoldFiles::MakeTorsoMold({3, 4, 2, 3}), "Other").c_str()));
  log->clear();

  pipeline->BuildFabric(other);
  EXPECT_NE(pipeline->GetFabric(), oldEvaluated);
  EXPECT_NE(&Working(), oldWorking.Get());
  ASSERT_EQ(Working().GetNumElements(), other->GetNumStrips());
  EXPECT_EQ(Evaluated().GetElement(0), other->GetStrip(0));
  EXPECT_EQ(ListsOf(*Working().GetElement(0)), ListsOf(*other->GetStrip(0)));
  EXPECT_EQ(Concrete().GetSceneNode()->GetContent(), ClientOf(Working()));
  EXPECT_EQ(pipeline->GetNumModifiers(), 1u);
  // The fabric it was given is gone with its copies: it edits the new one.
  EXPECT_THAT(*log, ElementsAre("m0.SetFabric"));
  EXPECT_EQ(first->fabric, &Working());
  EXPECT_EQ(oldWorking->GetNumElements(), 0u) << "the old copies are let go";
}

// ------------------------------------------------------------------------------------------------
// Adding modifiers.

struct HistoryCase {
  const char* name;
  enum { Kept, Empty, Foreign } held;
  Log calls;
};
void PrintTo(const HistoryCase& c, std::ostream* out) { *out << c.name; }

class FabricPipelineAdding : public FabricPipelineTest, public ::testing::WithParamInterface<HistoryCase> {};

// The working fabric, the node that shows it and the history; never Create, the environment,
// Activate or Apply.
TEST_P(FabricPipelineAdding, WiresTheModifierToTheWorkingFabricAndNothingMore) {
  const HistoryCase& c = GetParam();
  kernel.GetConfigSystem()->RemoveProperty(kActionManagerKey);
  AutoPtr<CLoggedNotifications> foreign = Made<CLoggedNotifications>(log, "foreign");
  ICommon* held = c.held == HistoryCase::Kept      ? history->GetInterface(ICommon::iid)
                  : c.held == HistoryCase::Foreign ? foreign->GetInterface(ICommon::iid)
                                                   : nullptr;
  kernel.GetConfigSystem()->AddPropertyObject(kActionManagerKey, held);
  Build();

  AutoPtr<CRecordingFabricModifier> modifier = Added("m0");
  EXPECT_EQ(*log, c.calls);
  EXPECT_EQ(modifier->fabric, &Working());
  EXPECT_EQ(modifier->sceneNode, Concrete().GetSceneNode());
  EXPECT_EQ(modifier->manager, c.held == HistoryCase::Kept ? static_cast<Mirevo::IActionManager*>(history) : nullptr);
  ASSERT_EQ(pipeline->GetNumModifiers(), 1u);
  EXPECT_EQ(pipeline->GetModifier(0), static_cast<Mirevo::IFabricModifier*>(modifier));
}

INSTANTIATE_TEST_SUITE_P(
    Histories, FabricPipelineAdding,
    ::testing::Values(HistoryCase{"KeptHistory", HistoryCase::Kept, {"m0.SetFabric", "m0.SetSceneNode", "m0.SetActionManager"}},
                      HistoryCase{"EmptyProperty", HistoryCase::Empty, {"m0.SetFabric", "m0.SetSceneNode"}},
                      HistoryCase{"ForeignObject", HistoryCase::Foreign, {"m0.SetFabric", "m0.SetSceneNode"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Modifiers added before the first build are handed the working fabric when it is made.
TEST_F(FabricPipelineTest, AModifierAddedBeforeTheBuildGetsTheWorkingFabricFromIt) {
  AutoPtr<CRecordingFabricModifier> early = Added("m0");
  EXPECT_EQ(early->fabric, nullptr);
  Build();
  EXPECT_EQ(early->fabric, &Working());
}

TEST_F(FabricPipelineTest, TheEnvironmentGoesToEveryListedModifierInOrderAndHasChangesAsksThemAll) {
  Build();
  AutoPtr<CRecordingFabricModifier> first = Added("m0");
  AutoPtr<CRecordingFabricModifier> second = Added("m1");
  log->clear();
  pipeline->SetEnvironment(nullptr, nullptr);
  EXPECT_THAT(*log, ElementsAre("m0.SetEnvironment", "m1.SetEnvironment"));

  EXPECT_FALSE(pipeline->HasChanges());
  second->changes = true;
  EXPECT_TRUE(pipeline->HasChanges());
}

// ------------------------------------------------------------------------------------------------
// What each notification applies, and in which order. Three modifiers m0, m1, m2; the listener
// "eval" hears the evaluated fabric.

struct NotifyCase {
  const char* name;
  int modifiers;      // how many are listed
  bool autoUpdate;
  int stopping;       // the one whose Apply answers false, -1 for none
  const char* told;
  Log expected;
};
void PrintTo(const NotifyCase& c, std::ostream* out) { *out << c.name; }

class FabricPipelineNotifications : public FabricPipelineTest, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(FabricPipelineNotifications, ApplyWhatTheCaseSays) {
  const NotifyCase& c = GetParam();
  Build();
  std::vector<AutoPtr<CRecordingFabricModifier>> modifiers;
  for (int i = 0; i < c.modifiers; ++i) modifiers.push_back(Added("m" + std::to_string(i), i != c.stopping));
  pipeline->SetAutoUpdate(c.autoUpdate);
  Evaluated().GetMesh();
  Listen(&Evaluated(), "eval");
  log->clear();

  Tell(c.told);
  EXPECT_EQ(*log, c.expected);
  for (const auto& modifier : modifiers) {
    for (Mirevo::IFabric* on : modifier->fabrics) EXPECT_EQ(on, &Evaluated());
  }
}

// The evaluated fabric is rebuilt before any modifier reads it and only committed after them, so
// that what they write into its mesh stays.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FabricPipelineNotifications,
    ::testing::Values(
        NotifyCase{"NoModifiersUpdateMesh", 0, true, -1, "UpdateMesh", {}},
        NotifyCase{"NoModifiersUpdateFabricPipeline", 0, true, -1, "UpdateFabricPipeline", {}},
        NotifyCase{"NoModifiersForceEvaluate", 0, true, -1, "ForceEvaluate", {}},
        NotifyCase{"UpdateFabricPipeline", 3, true, -1, "UpdateFabricPipeline",
                   {"eval.UpdateMesh", "m0.Apply", "m1.Apply", "m2.Apply", "eval.UpdateMesh"}},
        NotifyCase{"UpdateFabricPipelineStopped", 3, true, 1, "UpdateFabricPipeline",
                   {"eval.UpdateMesh", "m0.Apply", "m1.Apply", "eval.UpdateMesh"}},
        NotifyCase{"UpdateFabricPipelineAutoUpdateOff", 3, false, -1, "UpdateFabricPipeline", {}},
        NotifyCase{"ForceEvaluate", 2, true, -1, "ForceEvaluate",
                   {"eval.UpdateMesh", "m0.PreApply", "m0.Apply", "m0.PostApply", "m1.PreApply", "m1.Apply",
                    "m1.PostApply", "eval.UpdateMesh"}},
        NotifyCase{"ForceEvaluateAutoUpdateOff", 2, false, -1, "ForceEvaluate",
                   {"eval.UpdateMesh", "m0.PreApply", "m0.Apply", "m0.PostApply", "m1.PreApply", "m1.Apply",
                    "m1.PostApply", "eval.UpdateMesh"}},
        NotifyCase{"ForceEvaluateStopped", 3, true, 1, "ForceEvaluate",
                   {"eval.UpdateMesh", "m0.PreApply", "m0.Apply", "m0.PostApply", "m1.PreApply", "m1.Apply",
                    "eval.UpdateMesh"}},
        // None active: the working strips are written back, nothing is applied.
        NotifyCase{"UpdateMeshWithNoneActive", 2, true, -1, "UpdateMesh", {"eval.UpdateMesh"}},
        NotifyCase{"UpdateMeshAutoUpdateOff", 2, false, -1, "UpdateMesh", {}},
        NotifyCase{"AnotherName", 2, true, -1, "UpdateMeshes", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Connected to the mold pipeline before its first build, the pipeline has nothing to evaluate; a
// modifier cannot be edited without a working fabric.
TEST_F(FabricPipelineTest, BeforeTheFirstBuildTheNotificationsDoNothingAndActivationRaises) {
  AutoPtr<CRecordingFabricModifier> modifier = Added("m0");
  log->clear();
  for (const char* name : {"UpdateMesh", "UpdateFabricPipeline", "ForceEvaluate"}) Tell(name);
  EXPECT_THAT(*log, IsEmpty());
  EXPECT_THROW(pipeline->SetActiveModifier(modifier), Core::CException);
  EXPECT_EQ(Concrete().ActiveIndex(), -1);
}

// A mold evaluation that emptied a strip: the modifiers see a mesh without its triangles, and the
// values they write per vertex stay after the evaluation.
TEST_F(FabricPipelineTest, UpdateFabricPipelineRebuildsTheMeshBeforeTheModifiersAndKeepsWhatTheyWrite) {
  Build();
  AutoPtr<CRecordingFabricModifier> modifier = Added("m0");
  ULong facesSeen = 0;
  modifier->onApply = [&](Mirevo::IFabric& fabric) {
    facesSeen = fabric.GetMesh()->GetNumFaces();
    fabric.SetVertexValue(0, 0.75f);
  };
  const ULong before = Evaluated().GetMesh()->GetNumFaces();
  Mirevo::IStrip& emptied = *mold->GetStrip(0);
  const ULong removed = emptied.GetNumTriangles();
  ASSERT_GT(removed, 0u);
  emptied.SetNumTriangles(0);

  Tell("UpdateFabricPipeline");
  EXPECT_EQ(facesSeen, before - removed);
  EXPECT_EQ(Evaluated().GetVertexValue(0), 0.75f);
}

// ------------------------------------------------------------------------------------------------
// The active modifier.

class ThreeModifiers : public FabricPipelineTest {
public:
  void SetUp() override {
    FabricPipelineTest::SetUp();
    Build();
    for (const char* label : {"m0", "m1", "m2"}) m.push_back(Added(label));
    Listen(&Working(), "work");
    log->clear();
  }
  void TearDown() override {
    m.clear();
    FabricPipelineTest::TearDown();
  }
  bool AnyWorkingStripCut() {
    for (std::uint16_t i = 0; i < Working().GetNumElements(); ++i) {
      if (Working().GetElement(i)->IsCut()) return true;
    }
    return false;
  }

  std::vector<AutoPtr<CRecordingFabricModifier>> m;
};

// The working fabric's cut flags are cleared, the modifier activated, and the pipeline listens to
// the working fabric while auto update is on.
TEST_F(ThreeModifiers, SetActiveModifierClearsTheCutFlagsActivatesAndListens) {
  for (std::uint16_t i = 0; i < Working().GetNumElements(); ++i) Working().GetElement(i)->SetCut(true);
  pipeline->SetActiveModifier(m[1]);
  EXPECT_THAT(*log, ElementsAre("m1.Activate"));
  EXPECT_FALSE(AnyWorkingStripCut());
  EXPECT_EQ(Concrete().ActiveIndex(), 1);
  EXPECT_TRUE(Concrete().IsConnected());

  pipeline->SetAutoUpdate(false);
  EXPECT_FALSE(Concrete().IsConnected());
  pipeline->SetAutoUpdate(true);
  EXPECT_TRUE(Concrete().IsConnected());
}

TEST_F(ThreeModifiers, WithAutoUpdateOffTheActiveModifierIsNotListenedThrough) {
  pipeline->SetAutoUpdate(false);
  pipeline->SetActiveModifier(m[0]);
  EXPECT_THAT(*log, ElementsAre("m0.Activate"));
  EXPECT_FALSE(Concrete().IsConnected());
}

struct ActivationCase {
  const char* name;
  void (*act)(ThreeModifiers&);
  Log expected;
  int active;
  bool connected;
};
void PrintTo(const ActivationCase& c, std::ostream* out) { *out << c.name; }

class FabricPipelineActivation : public ThreeModifiers, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(FabricPipelineActivation, ChangesOnlyWhatTheCaseSays) {
  const ActivationCase& c = GetParam();
  for (std::uint16_t i = 0; i < Working().GetNumElements(); ++i) Working().GetElement(i)->SetCut(true);
  c.act(*this);
  EXPECT_EQ(*log, c.expected);
  EXPECT_EQ(Concrete().ActiveIndex(), c.active);
  EXPECT_EQ(Concrete().IsConnected(), c.connected);
  EXPECT_EQ(AnyWorkingStripCut(), c.expected.empty()) << "the cut flags are cleared only by an activation";
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FabricPipelineActivation,
    ::testing::Values(
        ActivationCase{"Unlisted",
                       [](ThreeModifiers& t) {
                         {
                           AutoPtr<CRecordingFabricModifier> stranger = Made<CRecordingFabricModifier>(t.log, "x");
                           t.pipeline->SetActiveModifier(stranger);
                         }
                         t.log->clear();
                       },
                       {}, -1, false},
        ActivationCase{"Null", [](ThreeModifiers& t) { t.pipeline->SetActiveModifier(nullptr); }, {}, -1, false},
        ActivationCase{"AlreadyActive",
                       [](ThreeModifiers& t) {
                         t.pipeline->SetActiveModifier(t.m[1]);
                         t.log->clear();
                         for (std::uint16_t i = 0; i < t.Working().GetNumElements(); ++i) t.Working().GetElement(i)->SetCut(true);
                         t.pipeline->SetActiveModifier(t.m[1]);
                       },
                       {}, 1, true},
        // Deactivated, it stays the active one: activating it again does nothing.
        ActivationCase{"SameAfterDeactivateCurrent",
                       [](ThreeModifiers& t) {
                         t.pipeline->SetActiveModifier(t.m[1]);
                         t.pipeline->DeactivateCurrent();
                         t.log->clear();
                         for (std::uint16_t i = 0; i < t.Working().GetNumElements(); ++i) t.Working().GetElement(i)->SetCut(true);
                         t.pipeline->SetActiveModifier(t.m[1]);
                       },
                       {}, 1, false},
        ActivationCase{"AnotherAfterDeactivateCurrent",
                       [](ThreeModifiers& t) {
                         t.pipeline->SetActiveModifier(t.m[1]);
                         t.pipeline->DeactivateCurrent();
                         t.pipeline->SetActiveModifier(t.m[2]);
                       },
                       {"m1.Activate", "m1.Deactivate", "m2.Activate"}, 2, true},
        // Once another was active, the first can be activated again.
        ActivationCase{"BackToTheFirstAfterAnother",
                       [](ThreeModifiers& t) {
                         t.pipeline->SetActiveModifier(t.m[1]);
                         t.pipeline->DeactivateCurrent();
                         t.pipeline->SetActiveModifier(t.m[2]);
                         t.pipeline->DeactivateCurrent();
                         t.pipeline->SetActiveModifier(t.m[1]);
                       },
                       {"m1.Activate", "m1.Deactivate", "m2.Activate", "m2.Deactivate", "m1.Activate"}, 1, true},
        ActivationCase{"DeactivateCurrentWithNoneActive", [](ThreeModifiers& t) { t.pipeline->DeactivateCurrent(); },
                       {}, -1, false},
        ActivationCase{"EndActiveModifierWithNoneActive",
                       [](ThreeModifiers& t) { t.pipeline->EndActiveModifier(nullptr); }, {}, -1, false},
        // Auto update turned on again while the deactivated modifier is still the active one listens
        // again.
        ActivationCase{"AutoUpdateAfterDeactivateCurrent",
                       [](ThreeModifiers& t) {
                         t.pipeline->SetActiveModifier(t.m[0]);
                         t.pipeline->DeactivateCurrent();
                         t.pipeline->SetAutoUpdate(false);
                         t.pipeline->SetAutoUpdate(true);
                       },
                       {"m0.Activate", "m0.Deactivate"}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Ending the active modifier re-applies the later ones to the working fabric, which tells no one
// meanwhile, and stops listening to it.
TEST_F(ThreeModifiers, EndActiveModifierReappliesOnlyTheLaterModifiersToTheQuietWorkingFabric) {
  pipeline->SetActiveModifier(m[0]);
  m[1]->onApply = [](Mirevo::IFabric& fabric) { fabric.UpdateMesh(); };
  log->clear();

  pipeline->EndActiveModifier(nullptr);
  EXPECT_THAT(*log, ElementsAre("m0.Deactivate", "m1.PreApply", "m1.Apply", "m1.PostApply", "m2.PreApply", "m2.Apply",
                                "m2.PostApply"));
  for (const auto& later : {m[1], m[2]}) EXPECT_THAT(later->fabrics, ElementsAre(&Working(), &Working(), &Working()));
  EXPECT_EQ(Concrete().ActiveIndex(), -1);
  EXPECT_FALSE(Concrete().IsConnected());

  log->clear();
  Working().UpdateMesh();
  EXPECT_THAT(*log, ElementsAre("work.UpdateMesh")) << "the working fabric tells again";
}

TEST_F(ThreeModifiers, EndActiveModifierStopsAtALaterModifierThatAnswersFalse) {
  pipeline->SetActiveModifier(m[0]);
  m[1]->answer = false;
  log->clear();
  pipeline->EndActiveModifier(nullptr);
  EXPECT_THAT(*log, ElementsAre("m0.Deactivate", "m1.PreApply", "m1.Apply"));
}

// ------------------------------------------------------------------------------------------------
// The working fabric's edits.

// A working strip edited and committed: its lists and changed flag are written into the mold's own
// strip (not its id, visible or cut flags), and the modifiers from the active one on are applied to
// the evaluated fabric rebuilt from it.
TEST_F(ThreeModifiers, TheWorkingFabricsUpdateMeshWritesTheWorkingStripsIntoTheMoldsStrips) {
  Working().GetMesh();
  pipeline->SetActiveModifier(m[1]);
  Mirevo::IStrip& edited = *Working().GetElement(2);
  Mirevo::IStrip& target = *mold->GetStrip(2);
  const std::uint16_t id = target.GetStripId();
  FillWithSample(edited, static_cast<std::uint16_t>(id + 9));
  edited.SetVisible(false);
  edited.SetCut(true);
  ASSERT_TRUE(edited.IsChanged());
  Evaluated().GetMesh();
  Listen(&Evaluated(), "eval");
  ULong facesSeen = 0;
  m[1]->onApply = [&](Mirevo::IFabric& fabric) { facesSeen = fabric.GetMesh()->GetNumFaces(); };
  log->clear();

  Working().CommitMesh();
  // The pipeline listens since the activation, after the test's listener: it hears first.
  EXPECT_THAT(*log, ElementsAre("eval.UpdateMesh", "m1.Apply", "m2.Apply", "work.UpdateMesh"));
  EXPECT_EQ(ListsOf(target), ListsOf(edited));
  EXPECT_TRUE(target.IsChanged());
  EXPECT_EQ(target.GetStripId(), id);
  EXPECT_TRUE(target.IsVisible());
  EXPECT_FALSE(target.IsCut());
  EXPECT_EQ(m[1]->fabrics, std::vector<Mirevo::IFabric*>{&Evaluated()});
  ULong triangles = 0;
  for (std::uint16_t i = 0; i < mold->GetNumStrips(); ++i) {
    if (mold->GetStrip(i)->IsVisible()) triangles += mold->GetStrip(i)->GetNumTriangles();
  }
  EXPECT_EQ(facesSeen, triangles) << "the evaluated mesh is rebuilt from the strips written";
}

TEST_F(ThreeModifiers, TheWorkingFabricIsNotListenedToWithoutAnActiveModifierOrWithAutoUpdateOff) {
  Mirevo::IStrip& target = *mold->GetStrip(2);
  const Lists before = ListsOf(target);
  Working().GetElement(2)->SetVertexPosition(0, {50, 50, 50});
  Working().CommitMesh();
  pipeline->SetActiveModifier(m[0]);
  pipeline->SetAutoUpdate(false);
  Working().CommitMesh();
  EXPECT_EQ(ListsOf(target), before);
  EXPECT_THAT(*log, ElementsAre("work.UpdateMesh", "m0.Activate", "work.UpdateMesh"));
}

// A full evaluation changes the mold's strips; the working fabric shows it once a modifier is
// activated, which writes back what it kept after it was applied.
TEST_F(ThreeModifiers, AFullEvaluationReachesTheWorkingFabricThroughTheSnapshotsTheModifiersKeep) {
  const CPoint3f start = mold->GetStrip(0)->GetVertexPosition(0);
  m[0]->onApply = [](Mirevo::IFabric& fabric) {
    Mirevo::IStrip& strip = *fabric.GetElement(0);
    const CPoint3f p = strip.GetVertexPosition(0);
    strip.SetVertexPosition(0, {p.x + 1.0f, p.y, p.z});
  };
  const CPoint3f moved{start.x + 1.0f, start.y, start.z};

  Tell("ForceEvaluate");
  EXPECT_EQ(mold->GetStrip(0)->GetVertexPosition(0), moved);
  EXPECT_EQ(Working().GetElement(0)->GetVertexPosition(0), start) << "the copies are not the mold's";

  pipeline->SetActiveModifier(m[2]);
  EXPECT_EQ(Working().GetElement(0)->GetVertexPosition(0), moved);
  Voxadel::IMeshBuffer& shown = *Working().GetMesh();
  bool found = false;
  for (ULong v = 0; v < shown.GetNumVertices(); ++v) found = found || shown.GetVertex(v) == moved;
  EXPECT_TRUE(found) << "the working fabric's mesh shows the moved vertex";
}

// ------------------------------------------------------------------------------------------------
// Connected to the mold pipeline, as the application connects them.

// The mold pipeline's working mold, whose strips its evaluated copy shares: an edit of the active
// mold modifier reaches the evaluated fabric through "UpdateFabricPipeline", a commit through
// "ForceEvaluate", and the evaluated mesh follows the section the mold modifier moved.
TEST_F(FabricPipelineTest, TheMoldPipelinesEvaluationsReachTheEvaluatedFabric) {
  AutoPtr<Mirevo::IMoldPipeline> molds = Make<Mirevo::IMoldPipeline>(kPipelineClass);
  ASSERT_TRUE(molds->SetMold(Write(SmallTorso(), "Connected").c_str()));
  AutoPtr<CRecordingModifier> shaping = Made<CRecordingModifier>(1, 1.0f);
  molds->AddModifier(shaping);
  pipeline->BuildFabric(molds->GetMold());
  Added("m0");
  As<Mirevo::INotifyGenerator>(molds)->ConnectObject(As<Mirevo::INotifyGenerator>(pipeline));
  const auto meshHas = [&](const CPoint3f& p) {
    Voxadel::IMeshBuffer& mesh = *Evaluated().GetMesh();
    for (ULong v = 0; v < mesh.GetNumVertices(); ++v) {
      if (mesh.GetVertex(v) == p) return true;
    }
    return false;
  };
  // The evaluated mold's section, from which the shared strips are rebuilt.
  const auto evaluatedPoint = [&] {
    CPoint3f p;
    static_cast<Mirevo::CMoldPipeline&>(*molds).GetEvaluatedMold()->GetSection(1)->GetPoint(p, 0);
    return p;
  };
  const CPoint3f loaded = evaluatedPoint();
  log->clear();

  molds->SetActiveModifier(shaping);
  AutoPtr<Mirevo::ISection> section = molds->GetMold()->GetSection(1);
  for (std::uint16_t j = 0; j < section->GetNumPoints(); ++j) {
    CPoint3f p;
    section->GetPoint(p, j);
    section->SetPoint(j, p.x + 5.0f, p.y, p.z);
  }
  molds->GetMold()->SetSectionChanged(1, true);
  molds->GetMold()->SetDirty(true);
  Render::IRenderSystemClient* drawn = nullptr;
  Math::CTransformf transform = Math::CTransformf::Identity();
  As<Render::IRenderSystemClient>(molds->GetMold())->GetSubObject(0, drawn, transform);
  EXPECT_THAT(*log, ElementsAre("m0.Apply"));
  // The shape before the modifier, moved by its step.
  EXPECT_EQ(evaluatedPoint(), (CPoint3f{loaded.x + 1.0f, loaded.y, loaded.z}));
  EXPECT_FALSE(meshHas(loaded));
  EXPECT_TRUE(meshHas(evaluatedPoint()));

  log->clear();
  molds->CommitActiveModifier();
  EXPECT_THAT(*log, ElementsAre("m0.PreApply", "m0.Apply", "m0.PostApply"));
  // The working mold's shape, the edit included, is the shape after the committed modifier.
  EXPECT_EQ(evaluatedPoint(), (CPoint3f{loaded.x + 5.0f, loaded.y, loaded.z}));
  EXPECT_TRUE(meshHas(evaluatedPoint()));
  As<Mirevo::INotifyGenerator>(molds)->DisconnectObject(As<Mirevo::INotifyGenerator>(pipeline));
}

// ------------------------------------------------------------------------------------------------
// The pipeline's end.

// Every modifier is destroyed in list order; the working fabric, which whoever shows it may keep,
// no longer reaches the copies or the pipeline.
TEST_F(FabricPipelineTest, TheEndDestroysEveryModifierAndLeavesTheWorkingFabricEmptyAndUnheard) {
  Build();
  for (const char* label : {"m0", "m1"}) Added(label);
  pipeline->SetActiveModifier(pipeline->GetModifier(1));
  AutoPtr<Mirevo::IFabric> working = &Working();
  log->clear();

  pipeline = nullptr;
  EXPECT_THAT(*log, ElementsAre("m0.Destroy", "m1.Destroy", "m0.Released", "m1.Released"));
  EXPECT_EQ(working->GetNumElements(), 0u);
  working->CommitMesh();  // tells no one
}

}  // namespace
