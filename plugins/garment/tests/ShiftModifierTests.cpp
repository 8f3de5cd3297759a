// The shift modifier on a loaded mold, without its panel: sections moved along their normals by
// amount steps, the drags and resets recorded in an undo history and replayed from it, the mold
// the pipeline evaluates moved again by the amounts, and the saved form written, read back and
// applied; saved sections the mold does not have are skipped with one log line.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Mirevo/ILineCollection.h"
#include "Mirevo/IShiftModifier.h"
#include "MoldFixture.h"
#include "Render/IRenderSystemClient.h"
#include "SerializeHelperSTL.h"
#include "SerializationManager.h"
#include "ShiftTestSupport.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"
#include "shift/ShiftModifier.h"

namespace {

using namespace GarmentTesting;
using namespace ShiftTesting;
using Core::CSerializationManager;
using Core::ISerializable;
using Math::CPoint3f;
using Mirevo::IShiftModifier;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using u16 = std::uint16_t;

constexpr ULong kShiftClass = 160676;
constexpr const char* kShiftName = "Mirevo::CShiftModifier";
constexpr float kNear = 1e-4f;

// The panel's messages by index.
enum Message : ULong { eButtonUp, eStartMoveMsg, eSliderMove, eEndMoveMsg };

::testing::AssertionResult PointsNear(const std::vector<CPoint3f>& actual, const std::vector<CPoint3f>& expected) {
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "point counts differ";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const CPoint3f& a = actual[i];
    const CPoint3f& e = expected[i];
    if (std::abs(a.x - e.x) > kNear || std::abs(a.y - e.y) > kNear || std::abs(a.z - e.z) > kNear) {
      return ::testing::AssertionFailure() << "point " << i << " at " << ::testing::PrintToString(a) << ", wanted "
                                           << ::testing::PrintToString(e);
    }
  }
  return ::testing::AssertionSuccess();
}

class ShiftModifierTest : public MoldTest {
protected:
  void SetUp() override {
    MoldTest::SetUp();
    ASSERT_TRUE(Load(Write(SmallTorso())));
    modifier = NewModifier();
    ASSERT_NE(modifier.Get(), nullptr);
    for (u16 s = 0; s < mold->GetNumSections(); ++s) loaded.push_back(PointsOf(*mold, s));
  }
  void TearDown() override {
    modifier = nullptr;
    MoldTest::TearDown();
  }

  // Made by the kernel and wired as the pipeline's AddModifier wires it, with a history.
  AutoPtr<IShiftModifier> NewModifier() {
    AutoPtr<IShiftModifier> made = Make<IShiftModifier>(kShiftClass);
    made->SetMold(mold);
    made->SetActionManager(history);
    made->Create();
    return made;
  }
  Mirevo::CShiftModifier& Concrete() { return *static_cast<Mirevo::CShiftModifier*>(modifier.Get()); }
  Voxadel::IBehaviorProcessor& Panel() { return Concrete(); }

  // The mold's line collection, whose selection is the mold's.
  Mirevo::ILineCollection& Lines() {
    Render::IRenderSystemClient* client = As<Render::IRenderSystemClient>(mold);
    Render::IRenderSystemClient* lines = nullptr;
    Math::CTransformf transform{};
    client->GetSubObject(0, lines, transform);
    return *As<Mirevo::ILineCollection>(lines);
  }
  void Select(const std::vector<u16>& sections) {
    Lines().ClearSelection();
    for (u16 s : sections) Lines().SelectLine(s, true);
    ASSERT_EQ(mold->GetNumSelectedSections(), sections.size());
  }
  CPoint3f Normal(u16 section) { return mold->GetSection(section)->GetNormal(); }
  // The section as loaded, moved by `units` along its normal.
  std::vector<CPoint3f> LoadedMoved(u16 section, float units) { return Moved(loaded[section], Normal(section), units); }
  std::vector<CPoint3f> Points(u16 section) { return PointsOf(*mold, section); }

  // A drag as the slider tells it: its start, the amount steps, its end.
  void Drag(const std::vector<float>& steps) {
    Panel().Invoke(eStartMoveMsg, 0);
    for (float step : steps) modifier->ShiftSelected(step);
    Panel().Invoke(eEndMoveMsg, 0);
  }
  // A grob of the test's own standing for a panel control.
  AutoPtr<Voxadel::IGrob> Control(const char* name) {
    AutoPtr<Voxadel::IGrob> grob = kernel.CreateObject("Voxadel::CBaseGrob");
    EXPECT_NE(grob.Get(), nullptr);
    grob->SetInstanceName(name);
    return grob;
  }
  void ClearChanged() { mold->ClearChangedSections(); }

  template <class I>
  static I* As(ICommon* object) {
    return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
  }

  AutoPtr<CTestHistory> history = Made<CTestHistory>();
  AutoPtr<IShiftModifier> modifier;
  std::vector<std::vector<CPoint3f>> loaded;
};

// ---- The class ----

TEST_F(ShiftModifierTest, IsMadeByIdAndNameAndAnswersItsInterfacesWithOneViewButNotItsBehaviourById) {
  for (AutoPtr<ICommon> made : {kernel.CreateObject(kShiftClass), kernel.CreateObject(kShiftName)}) {
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetImplID(), kShiftClass);
    ICommon* shift = made->GetInterface(IShiftModifier::iid);
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(made->GetInterface(Mirevo::IMoldModifier::iid), shift);
    EXPECT_EQ(made->GetInterface(Mirevo::IModifier::iid), shift);
    EXPECT_EQ(made->GetInterface(Voxadel::IBehaviorProcessor::iid), nullptr);
    auto* modifierView = static_cast<Mirevo::IModifier*>(made->GetInterface(Mirevo::IModifier::iid));
    EXPECT_STREQ(modifierView->GetName(), "Move Section Through Normal Modifier");
    EXPECT_EQ(modifierView->GetOrder(), 200);
    auto* savable = static_cast<ISerializable*>(made->GetInterface(ISerializable::iid));
    ASSERT_NE(savable, nullptr);
    EXPECT_STREQ(savable->GetName(), "CShiftModifier");
    EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), "CShiftModifier");
    EXPECT_FALSE(static_cast<Mirevo::IMoldModifier*>(made->GetInterface(Mirevo::IMoldModifier::iid))->IsModified());
  }
}

// ---- Moving sections ----

// 20 units per unit of amount along the normal; a step that would leave [-1, 1] moves nothing and
// keeps the amount; a mixed selection takes the same step on each section.
TEST_F(ShiftModifierTest, StepsMoveTheSelectedSectionsTwentyUnitsPerAmountAlongTheirNormalsWithinOneEitherWay) {
  struct Case {
    const char* name;
    std::vector<float> steps;
    float units;  // where the sections end, along their normals
  };
  const Case cases[] = {
      {"one step to the end", {1.0f}, 20.0f},
      {"two halves", {0.5f, 0.5f}, 20.0f},
      {"a step beyond the end moves nothing more", {1.0f, 0.5f}, 20.0f},
      {"a step past the end from a quarter is refused whole", {0.25f, 1.0f}, 5.0f},
      {"to the other end", {-1.0f}, -20.0f},
      {"there and back", {0.25f, -0.75f}, -10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load(Write(SmallTorso())));
    modifier = NewModifier();
    Select({1, 5});
    for (float step : c.steps) modifier->ShiftSelected(step);
    EXPECT_TRUE(PointsNear(Points(1), LoadedMoved(1, c.units)));
    EXPECT_TRUE(PointsNear(Points(5), LoadedMoved(5, c.units)));
    EXPECT_EQ(Points(2), loaded[2]) << "not selected";
    EXPECT_TRUE(modifier->IsModified());
  }
}

TEST_F(ShiftModifierTest, WithNothingSelectedAStepChangesNothing) {
  modifier->ShiftSelected(0.5f);
  EXPECT_FALSE(modifier->IsModified());
  for (u16 s = 0; s < mold->GetNumSections(); ++s) EXPECT_EQ(Points(s), loaded[s]) << s;
}

// ---- Undo and redo ----

// The drag's action is in the history from its start, the very object that its end fills with the
// change of each section's amount; undo moves the sections back, redo again.
TEST_F(ShiftModifierTest, ADragIsOneActionInTheHistoryFromItsStartAndUndoAndRedoReplayIt) {
  Select({1, 5});
  modifier->ShiftSelected(0.25f);  // section 1 and 5 at a quarter before the drag
  Select({5, 1, 2});
  Panel().Invoke(eStartMoveMsg, 0);
  ASSERT_THAT(history->kept, SizeIs(1));
  Mirevo::IAction* recorded = history->kept[0];
  modifier->ShiftSelected(0.25f);
  modifier->ShiftSelected(0.5f);
  Panel().Invoke(eEndMoveMsg, 0);
  ASSERT_THAT(history->kept, SizeIs(1));
  EXPECT_EQ(history->kept[0].Get(), recorded);
  EXPECT_EQ(history->kept[0]->GetImplID(), 868744u);

  const std::vector<CPoint3f> after1 = LoadedMoved(1, 20.0f), after2 = LoadedMoved(2, 15.0f);
  EXPECT_TRUE(PointsNear(Points(1), after1));
  EXPECT_TRUE(PointsNear(Points(2), after2));
  ClearChanged();
  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(PointsNear(Points(1), LoadedMoved(1, 5.0f))) << "back to its quarter";
  EXPECT_TRUE(PointsNear(Points(5), LoadedMoved(5, 5.0f)));
  EXPECT_TRUE(PointsNear(Points(2), loaded[2]));
  for (u16 s : {1, 2, 5}) EXPECT_TRUE(mold->IsSectionChanged(s)) << s;
  EXPECT_FALSE(mold->IsSectionChanged(3));
  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(PointsNear(Points(1), after1));
  EXPECT_TRUE(PointsNear(Points(2), after2));
  // The amounts followed: a step back from the end is taken.
  Select({1});
  modifier->ShiftSelected(-1.0f);
  EXPECT_TRUE(PointsNear(Points(1), loaded[1]));
}

TEST_F(ShiftModifierTest, WithoutAHistoryADragStillMovesAndRecordsNothing) {
  modifier->SetActionManager(nullptr);
  AutoPtr<IShiftModifier> unrecorded = Make<IShiftModifier>(kShiftClass);
  unrecorded->SetMold(mold);
  unrecorded->Create();
  modifier = unrecorded;
  Select({3});
  Drag({0.5f});
  EXPECT_THAT(history->kept, IsEmpty());
  EXPECT_TRUE(PointsNear(Points(3), LoadedMoved(3, 10.0f)));
}

// ---- Reset ----

// The reset button brings every selected section with an amount back to 0 in one action; with only
// zero amounts selected it records nothing and changes nothing. Other buttons are not it.
TEST_F(ShiftModifierTest, ResetBringsTheSelectedAmountsToZeroInOneActionAndRecordsNothingWithoutOne) {
  AutoPtr<Voxadel::IGrob> reset = Control("resetButton");
  AutoPtr<Voxadel::IGrob> other = Control("deleteButton");
  Select({1, 2});
  Drag({0.5f});
  Select({2, 3});
  Drag({-0.25f});  // 1 at a half, 2 at a quarter, 3 at minus a quarter
  ASSERT_THAT(history->kept, SizeIs(2));

  Select({0, 4});
  ClearChanged();
  Panel().Invoke(eButtonUp, static_cast<Long>(reset->GetInstanceID()));
  EXPECT_THAT(history->kept, SizeIs(2)) << "only zero amounts";
  EXPECT_FALSE(mold->IsSectionChanged(0));
  EXPECT_EQ(Points(0), loaded[0]);

  Select({1, 3, 0});
  Panel().Invoke(eButtonUp, static_cast<Long>(other->GetInstanceID()));
  EXPECT_THAT(history->kept, SizeIs(2)) << "another button";
  Panel().Invoke(eButtonUp, static_cast<Long>(reset->GetInstanceID()));
  ASSERT_THAT(history->kept, SizeIs(3));
  EXPECT_TRUE(PointsNear(Points(1), loaded[1]));
  EXPECT_TRUE(PointsNear(Points(3), loaded[3]));
  EXPECT_TRUE(PointsNear(Points(2), LoadedMoved(2, 5.0f))) << "not selected";
  EXPECT_TRUE(mold->IsSectionChanged(1));
  EXPECT_FALSE(mold->IsSectionChanged(0));

  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(PointsNear(Points(1), LoadedMoved(1, 10.0f)));
  EXPECT_TRUE(PointsNear(Points(3), LoadedMoved(3, -5.0f)));
}

// ---- Evaluation ----

// Apply moves the sections of the given mold that the modifier moves and the mold marks changed,
// by their amounts; before the modifier was used it moves nothing.
TEST_F(ShiftModifierTest, ApplyMovesTheChangedShiftedSectionsOfTheGivenMoldByTheirAmounts) {
  AutoPtr<Mirevo::IMold> evaluated = NewMold();
  ASSERT_TRUE(evaluated->Load(Write(SmallTorso(), "Evaluated").c_str()));
  evaluated->ClearChangedSections();
  for (u16 s = 0; s < evaluated->GetNumSections(); ++s) evaluated->SetSectionChanged(s, true);
  EXPECT_TRUE(modifier->Apply(evaluated));
  for (u16 s = 0; s < evaluated->GetNumSections(); ++s) EXPECT_EQ(PointsOf(*evaluated, s), loaded[s]) << "unused";

  Select({1, 2});
  Drag({0.5f});
  evaluated->SetSectionChanged(2, false);
  EXPECT_TRUE(modifier->Apply(evaluated));
  EXPECT_TRUE(PointsNear(PointsOf(*evaluated, 1), LoadedMoved(1, 10.0f)));
  EXPECT_EQ(PointsOf(*evaluated, 2), loaded[2]) << "not changed";
  EXPECT_EQ(PointsOf(*evaluated, 3), loaded[3]) << "not shifted";
}

// ---- Saving ----

class ShiftSavingTest : public ShiftModifierTest {
protected:
  // The modifier's own nodes, as its pipeline has them written.
  void SaveNodes(const char* path, CSerializationManager::SerializeMode mode) {
    AutoPtr<ISerializable> savable(modifier);
    savable->PreSerialize();
    WriteChunkFile(path, mode, [&](CSerializationManager& m) { savable->Serialize(m, nullptr); });
    savable->PostSerialize();
  }
  // A new modifier read from nodes, as the pipeline's reader runs it, on the test's mold.
  AutoPtr<IShiftModifier> LoadNodes(const char* path) {
    AutoPtr<IShiftModifier> read = Make<IShiftModifier>(kShiftClass);
    AutoPtr<ISerializable> savable(read);
    savable->PreUnserialize();
    ReadChunkFile(path, [&](CSerializationManager& m) { savable->Unserialize(m, 0, nullptr); });
    savable->PostUnserialize();
    read->SetMold(mold);
    return read;
  }
  template <class T>
  static std::vector<T> List(CSerializationManager& m, const char* name) {
    std::vector<T> items;
    EXPECT_TRUE(SerializeHelper::CManagerAccess::OpenNode(m, name, SerializeHelper::TVector)) << name;
    ULong size = 0;
    m.Unserialize(size, "size");
    for (ULong i = 0; i < size; ++i) {
      T item{};
      m.Unserialize(item, ("d" + std::to_string(i)).c_str());
      items.push_back(item);
    }
    SerializeHelper::CManagerAccess::CloseNode(m);
    return items;
  }
};

using SaveMode = CSerializationManager::SerializeMode;
constexpr SaveMode kModes[] = {CSerializationManager::eModeBinary, CSerializationManager::eModeXML};

// Unused, the modifier saves its state and its section count only: the node written after them is
// the next one read.
TEST_F(ShiftSavingTest, AnUnusedModifierSavesOnlyItsStateAndSectionCount) {
  AutoPtr<ISerializable> savable(modifier);
  for (SaveMode mode : kModes) {
    SCOPED_TRACE(mode);
    savable->PreSerialize();
    WriteChunkFile("shift.sav", mode, [&](CSerializationManager& m) {
      savable->Serialize(m, nullptr);
      m.Serialize(u16{7}, "After");
    });
    ReadChunkFile("shift.sav", [&](CSerializationManager& m) {
      bool state = true;
      ULong count = 0;
      u16 after = 0;
      m.Unserialize(state, "ModifierState");
      m.Unserialize(count, "NumSections");
      m.Unserialize(after, "After");
      EXPECT_FALSE(state);
      EXPECT_EQ(count, 8u);
      EXPECT_EQ(after, 7);
    });
  }
}

// Used, it saves the moved sections and their amounts side by side, in section order, a section
// moved back to 0 among them; read back onto a mold, ApplyTo moves exactly those sections by their
// amounts, whatever the mold marks changed.
TEST_F(ShiftSavingTest, AUsedModifierSavesItsMovedSectionsAndApplyToMovesThemWhateverTheirChangedMarks) {
  Select({5, 1});
  Drag({0.5f});
  Select({2});
  Drag({-0.25f});
  Select({1});
  Drag({-0.5f});  // back to 0: still one of the modifier's
  for (SaveMode mode : kModes) {
    SCOPED_TRACE(mode);
    SaveNodes("shift.sav", mode);
    ReadChunkFile("shift.sav", [&](CSerializationManager& m) {
      bool state = false;
      ULong count = 0;
      m.Unserialize(state, "ModifierState");
      m.Unserialize(count, "NumSections");
      EXPECT_TRUE(state);
      EXPECT_EQ(count, 8u);
      EXPECT_THAT(List<u16>(m, "Sections"), ElementsAre(1, 2, 5));
      EXPECT_THAT(List<float>(m, "Parameters"), ElementsAre(0.0f, -0.25f, 0.5f));
    });

    AutoPtr<Mirevo::IMold> target = NewMold();
    ASSERT_TRUE(target->Load(Write(SmallTorso(), "Target").c_str()));
    target->ClearChangedSections();
    target->SetSectionChanged(3, true);
    AutoPtr<IShiftModifier> read = LoadNodes("shift.sav");
    EXPECT_TRUE(read->ApplyTo(target));
    EXPECT_TRUE(PointsNear(PointsOf(*target, 5), LoadedMoved(5, 10.0f)));
    EXPECT_TRUE(PointsNear(PointsOf(*target, 2), LoadedMoved(2, -5.0f)));
    EXPECT_EQ(PointsOf(*target, 1), loaded[1]);
    EXPECT_EQ(PointsOf(*target, 3), loaded[3]);
    EXPECT_THAT(MoldErrors(), IsEmpty());
  }
}

// The polymorphic form the pipeline's list holds: an object chunk made again by its class id.
TEST_F(ShiftSavingTest, SavedAsAnObjectItIsMadeAgainByItsClassIdWithItsAmounts) {
  Select({3});
  Drag({0.75f});
  for (SaveMode mode : kModes) {
    SCOPED_TRACE(mode);
    AutoPtr<ISerializable> savable(modifier);
    WriteChunkFile("chunk.sav", mode, [&](CSerializationManager& m) { SerializeHelper::SerializeObject(m, savable, "d0"); });
    AutoPtr<ISerializable> read;
    ReadChunkFile("chunk.sav", [&](CSerializationManager& m) { SerializeHelper::UnserializeObject(m, read, "d0"); });
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_NE(read.Get(), savable.Get());
    AutoPtr<IShiftModifier> loadedModifier(read);
    ASSERT_NE(loadedModifier.Get(), nullptr);
    AutoPtr<Mirevo::IMold> target = NewMold();
    ASSERT_TRUE(target->Load(Write(SmallTorso(), "Target").c_str()));
    loadedModifier->SetMold(target);
    EXPECT_TRUE(loadedModifier->ApplyTo(target));
    EXPECT_TRUE(PointsNear(PointsOf(*target, 3), LoadedMoved(3, 15.0f)));
  }
}

// After loading, the saved form stands for the amounts only until one changes: a reset of a loaded
// section is what the next evaluation and the next save see.
TEST_F(ShiftSavingTest, AnAmountChangedAfterLoadingIsWhatEvaluationAndSavingSee) {
  Select({1});
  Drag({0.5f});
  SaveNodes("shift.sav", CSerializationManager::eModeBinary);
  modifier = LoadNodes("shift.sav");
  modifier->SetActionManager(history);
  ASSERT_TRUE(modifier->ApplyTo(mold));  // the working mold shows the loaded shift
  ASSERT_TRUE(PointsNear(Points(1), LoadedMoved(1, 20.0f)));
  AutoPtr<Voxadel::IGrob> reset = Control("resetButton");
  Select({1});
  Panel().Invoke(eButtonUp, static_cast<Long>(reset->GetInstanceID()));
  ASSERT_TRUE(PointsNear(Points(1), LoadedMoved(1, 10.0f)));

  AutoPtr<Mirevo::IMold> evaluated = NewMold();
  ASSERT_TRUE(evaluated->Load(Write(SmallTorso(), "Evaluated").c_str()));
  evaluated->SetSectionChanged(1, true);
  EXPECT_TRUE(modifier->Apply(evaluated));
  EXPECT_EQ(PointsOf(*evaluated, 1), loaded[1]) << "moved by the amount, 0, not by the saved half";

  SaveNodes("again.sav", CSerializationManager::eModeBinary);
  ReadChunkFile("again.sav", [&](CSerializationManager& m) {
    bool state = false;
    ULong count = 0;
    m.Unserialize(state, "ModifierState");
    m.Unserialize(count, "NumSections");
    EXPECT_THAT(List<u16>(m, "Sections"), ElementsAre(1));
    EXPECT_THAT(List<float>(m, "Parameters"), ElementsAre(0.0f));
  });
}

// Saved sections at or past the section count are skipped, with one log line naming the mismatch:
// past the saved count when the modifier is read, past the mold's when it is applied to one.
TEST_F(ShiftSavingTest, SavedSectionsPastTheSectionCountAreSkippedWithOneLogLine) {
  struct Case {
    const char* name;
    ULong savedCount;
    std::vector<u16> sections;
    std::vector<float> amounts;
    std::vector<u16> moved;  // by half an amount each
    const char* logged;
  };
  const Case cases[] = {
      {"all within", 8, {2, 6}, {0.5f, 0.5f}, {2, 6}, nullptr},
      {"past the saved count", 8, {2, 8, 40}, {0.5f, 0.25f, 1.0f}, {2}, "a mold of 8 sections: 2 saved entries"},
      {"past the mold's count", 40, {20, 6, 39}, {1.0f, 0.5f, 1.0f}, {6}, "a mold of 8 sections: 2 saved entries"},
      {"an amount without its section", 8, {4}, {0.5f, 0.5f}, {4}, "a mold of 8 sections: 1 saved entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logger.lines.clear();
    logger.types.clear();
    logger.labels.clear();
    WriteChunkFile("damaged.sav", CSerializationManager::eModeBinary, [&](CSerializationManager& m) {
      m.Serialize(true, "ModifierState");
      m.Serialize(c.savedCount, "NumSections");
      SerializeHelper::SerializeItem(m, c.sections, "Sections", nullptr);
      SerializeHelper::SerializeItem(m, c.amounts, "Parameters", nullptr);
    });
    AutoPtr<Mirevo::IMold> target = NewMold();
    ASSERT_TRUE(target->Load(Write(SmallTorso(), "Target").c_str()));
    AutoPtr<IShiftModifier> read = LoadNodes("damaged.sav");
    EXPECT_TRUE(read->ApplyTo(target));
    for (u16 s = 0; s < 8; ++s) {
      const bool moved = std::find(c.moved.begin(), c.moved.end(), s) != c.moved.end();
      EXPECT_TRUE(PointsNear(PointsOf(*target, s), moved ? LoadedMoved(s, 10.0f) : loaded[s])) << s;
    }
    if (c.logged == nullptr) {
      EXPECT_THAT(MoldErrors(), IsEmpty());
    } else {
      EXPECT_THAT(MoldErrors(), ElementsAre(HasSubstr(c.logged)));
    }
    // Its sections are the mold's now: every one can be selected and moved.
    modifier = read;
    Select({7});
    modifier->ShiftSelected(0.5f);
  }
}

// A count no mold can have is refused before anything is sized by it.
TEST_F(ShiftSavingTest, ASavedSectionCountBeyondSixteenBitsIsRefused) {
  WriteChunkFile("huge.sav", CSerializationManager::eModeBinary, [&](CSerializationManager& m) {
    m.Serialize(false, "ModifierState");
    m.Serialize(ULong(0xFFFFFFF0u), "NumSections");
  });
  AutoPtr<IShiftModifier> read = Make<IShiftModifier>(kShiftClass);
  AutoPtr<ISerializable> savable(read);
  std::string error = "<no error>";
  try {
    ReadChunkFile("huge.sav", [&](CSerializationManager& m) { savable->Unserialize(m, 0, nullptr); });
  } catch (const Core::CException& failure) {
    error = failure.GetDescription();
  }
  EXPECT_THAT(error, HasSubstr("4294967280 sections"));
}

}  // namespace
