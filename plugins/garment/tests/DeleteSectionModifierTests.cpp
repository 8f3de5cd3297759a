// The delete-section modifier on a loaded small torso: what its panel's buttons do to the sections,
// their flags, the mold's changed bits and dirty mark and the undo history; undo and redo through
// the history; applying with and without a mold; its saved state in both chunk formats; and a
// state saved with a mold of another section count.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DeleteSectionFixture.h"
#include "SerializeHelperSTL.h"
#include "SerializationManager.h"
#include "support/ErrorText.h"

namespace {

using namespace GarmentTesting;
using Core::CSerializationManager;
using Core::ISerializable;
using Sections = std::vector<std::uint16_t>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// ------------------------------------------------------------------------------------------------
// The class: its names, its order and the interfaces it answers.

TEST_F(DeleteSectionTest, IsMadeByIdAndByNameAndAnswersTheModifierInterfacesWithOneView) {
  for (AutoPtr<ICommon> made : {kernel.CreateObject(kDeleteSectionClass), kernel.CreateObject("Mirevo::CDeleteSectionModifier")}) {
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetImplID(), kDeleteSectionClass);
    EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), "CDeleteSectionModifier");
    AutoPtr<ISerializable> savable(made);
    ASSERT_NE(savable.Get(), nullptr);
    EXPECT_STREQ(savable->GetName(), "CDeleteSectionModifier") << "the saved chunk's name";
    AutoPtr<Mirevo::IDeleteSectionModifier> own(made);
    ASSERT_NE(own.Get(), nullptr);
    EXPECT_STREQ(own->GetName(), "Delete Section Modifier");
    EXPECT_EQ(own->GetOrder(), 300);
    EXPECT_EQ(made->GetInterface(Mirevo::IMoldModifier::iid), static_cast<ICommon*>(own.Get()));
    EXPECT_EQ(made->GetInterface(Mirevo::IModifier::iid), static_cast<ICommon*>(own.Get()));
    EXPECT_NE(made->GetInterface(Voxadel::IBehaviorProcessor::iid), nullptr);
    EXPECT_EQ(made->GetInterface(999999), nullptr);
  }
}

// Create gives one flag per section, every one on; nothing is modified yet.
TEST_F(DeleteSectionTest, CreateGivesEverySectionAFlagThatIsOn) {
  EXPECT_EQ(modifier->SectionFlags(), std::vector<bool>(8, true));
  EXPECT_FALSE(modifier->ModifierState());
  EXPECT_FALSE(modifier->IsModified());
}

// ------------------------------------------------------------------------------------------------
// The panel's buttons, as their "ButtonUp" reaches the modifier: whichever button it was, the
// selection is cleared afterwards.

struct ButtonCase {
  const char* label;
  Sections offBefore;  // switched off through the modifier first
  Sections selected;
  const char* button;
  Sections offAfter;
  std::size_t undoEntries;  // added by the click
  bool dirtied;
};

std::ostream& operator<<(std::ostream& out, const ButtonCase& c) { return out << c.label; }

class DeleteSectionButtons : public DeleteSectionTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DeleteSectionButtons, ChangeWhatTheirNameSaysAndClearTheSelection) {
  const ButtonCase& c = GetParam();
  if (!c.offBefore.empty()) Delete(c.offBefore);
  const std::size_t entriesBefore = history->actions.size();
  const std::vector<bool> flagsBefore = modifier->SectionFlags();
  Select(c.selected);
  ASSERT_EQ(Selected(), c.selected);
  Dirtied();

  Click(c.button);

  EXPECT_EQ(Off(), c.offAfter);
  EXPECT_EQ(FlagsOff(*modifier), c.offAfter);
  EXPECT_EQ(history->actions.size() - entriesBefore, c.undoEntries);
  if (c.undoEntries == 0) {
    EXPECT_EQ(modifier->SectionFlags(), flagsBefore);
  }
  EXPECT_EQ(Dirtied(), c.dirtied);
  EXPECT_THAT(Selected(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteSectionButtons,
    ::testing::Values(ButtonCase{"DeleteWithoutSelection", {}, {}, "deleteButton", {}, 0, false},
                      ButtonCase{"RestoreWithoutSelection", {3}, {}, "restoreButton", {3}, 0, false},
                      ButtonCase{"DeleteTwo", {}, {5, 2}, "deleteButton", {2, 5}, 1, true},
                      ButtonCase{"DeleteAnOffOne", {2}, {2, 6}, "deleteButton", {2, 6}, 1, true},
                      ButtonCase{"RestoreOne", {2, 5}, {5}, "restoreButton", {2}, 1, true},
                      ButtonCase{"RestoreAnOnOne", {2}, {4}, "restoreButton", {2}, 1, true},
                      ButtonCase{"ResetWithoutSelection", {1, 7}, {}, "resetButton", {}, 1, true},
                      ButtonCase{"ResetWithSelection", {1, 7}, {1}, "resetButton", {}, 1, true},
                      ButtonCase{"ResetWithNothingOff", {}, {}, "resetButton", {}, 1, true},
                      ButtonCase{"AnotherButton", {4}, {1, 4}, "okButton", {4}, 0, false},
                      ButtonCase{"ANameOfOtherCase", {}, {1}, "DeleteButton", {}, 0, false}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.label); });

// A disabled panel's messages are dropped whole: the selection stays too.
TEST_F(DeleteSectionTest, ADisabledPanelsButtonsDoNothing) {
  GivePanel(true);
  Select({2});
  Click("deleteButton");
  EXPECT_THAT(Off(), IsEmpty());
  EXPECT_THAT(Selected(), ElementsAre(2));
  EXPECT_THAT(history->actions, IsEmpty());

  panel->SetProperty("LocalState.bDisabled", false);
  Click("deleteButton");
  EXPECT_THAT(Off(), ElementsAre(2));
  EXPECT_THAT(Selected(), IsEmpty());
}

// Only its first message is a button's; the behaviour lists it once the panel is built.
TEST_F(DeleteSectionTest, OnlyTheButtonMessageActs) {
  AutoPtr<Voxadel::IBehaviorProcessor> behaviour(modifier);
  EXPECT_EQ(behaviour->GetNumMessages(), 0u) << "no panel yet";
  Select({2});
  behaviour->Invoke(1, Button("deleteButton"));
  EXPECT_THAT(Off(), IsEmpty());
  EXPECT_THAT(Selected(), ElementsAre(2));
}

// ------------------------------------------------------------------------------------------------
// Delete and restore: changed bits, state, undo and redo through the history.

// Deleting marks every section changed and switches the modifier on; undo gives both sections their
// state and flag back and marks them changed; redo switches them off again.
TEST_F(DeleteSectionTest, DeletingTwoSectionsIsUndoneAndRedoneThroughTheHistory) {
  mold->ClearChangedSections();
  Select({2, 5});
  modifier->DeleteSelectedSections();
  EXPECT_EQ(Off(), (Sections{2, 5}));
  EXPECT_EQ(Changed(), AllSections());
  EXPECT_TRUE(modifier->ModifierState());
  EXPECT_TRUE(modifier->IsModified());
  ASSERT_EQ(history->actions.size(), 1u);
  auto* action = dynamic_cast<CSimpleBaseObject*>(history->actions[0].Get());
  ASSERT_NE(action, nullptr);
  EXPECT_STREQ(action->GetName(), "CLumiBaseAction");
  EXPECT_EQ(history->actions[0]->GetImplID(), 868744u);

  mold->ClearChangedSections();
  Dirtied();
  ASSERT_TRUE(history->Undo());
  EXPECT_THAT(Off(), IsEmpty());
  EXPECT_THAT(FlagsOff(*modifier), IsEmpty());
  EXPECT_EQ(Changed(), (Sections{2, 5}));
  EXPECT_TRUE(Dirtied());

  mold->ClearChangedSections();
  ASSERT_TRUE(history->Redo());
  EXPECT_EQ(Off(), (Sections{2, 5}));
  EXPECT_EQ(FlagsOff(*modifier), (Sections{2, 5}));
  EXPECT_EQ(Changed(), (Sections{2, 5}));
  EXPECT_TRUE(Dirtied());
}

// Undo puts back each section's own flag from before: one that was off already stays off.
TEST_F(DeleteSectionTest, UndoingADeleteGivesBackEachSectionsOwnFlag) {
  Delete({2});
  Delete({2, 6});
  history->Undo();
  EXPECT_EQ(Off(), (Sections{2}));
  history->Undo();
  EXPECT_THAT(Off(), IsEmpty());
}

// A restore marks every section changed, and its own sections again; its undo and redo switch the
// sections without touching a changed bit, and leave the state and changes alone.
TEST_F(DeleteSectionTest, RestoresUndoAndRedoLeaveTheChangedBitsAlone) {
  Delete({3, 4});
  mold->ClearChangedSections();
  Select({3});
  modifier->RestoreSelectedSections();
  EXPECT_EQ(Off(), (Sections{4}));
  EXPECT_EQ(Changed(), AllSections());

  mold->ClearChangedSections();
  Dirtied();
  history->Undo();
  EXPECT_EQ(Off(), (Sections{3, 4}));
  EXPECT_EQ(FlagsOff(*modifier), (Sections{3, 4}));
  EXPECT_THAT(Changed(), IsEmpty());
  EXPECT_TRUE(Dirtied());
  history->Redo();
  EXPECT_EQ(Off(), (Sections{4}));
  EXPECT_EQ(FlagsOff(*modifier), (Sections{4}));
  EXPECT_THAT(Changed(), IsEmpty());
  EXPECT_TRUE(Dirtied());
  EXPECT_TRUE(modifier->ModifierState());
}

// Reset switches every section on in one entry, also those never deleted; undo gives each its own
// flag back; neither the state nor the changes move.
TEST_F(DeleteSectionTest, ResetSwitchesEverySectionOnInOneEntryThatUndoTakesBack) {
  Delete({1, 4});
  const std::size_t entries = history->actions.size();
  mold->ClearChangedSections();
  modifier->ResetSections();
  EXPECT_THAT(Off(), IsEmpty());
  EXPECT_THAT(FlagsOff(*modifier), IsEmpty());
  EXPECT_EQ(Changed(), AllSections());
  EXPECT_EQ(history->actions.size(), entries + 1);

  history->Undo();
  EXPECT_EQ(Off(), (Sections{1, 4}));
  EXPECT_EQ(FlagsOff(*modifier), (Sections{1, 4}));
  history->Redo();
  EXPECT_THAT(Off(), IsEmpty());
}

// A modifier that never deleted leaves the sections as they are when applied, after restores and
// resets too; restores and resets do not switch it on.
TEST_F(DeleteSectionTest, AModifierThatNeverDeletedLeavesTheSectionsAlone) {
  Select({6});
  modifier->RestoreSelectedSections();
  modifier->ResetSections();
  EXPECT_FALSE(modifier->ModifierState());
  EXPECT_FALSE(modifier->IsModified());
  SwitchDirectly({0, 6}, false);
  Dirtied();
  EXPECT_TRUE(modifier->Apply(nullptr));
  EXPECT_TRUE(modifier->ApplyTo(mold));
  EXPECT_EQ(Off(), (Sections{0, 6}));
  EXPECT_FALSE(Dirtied());
}

// Without an action manager the edits still change the sections and their flags; nothing is kept.
TEST_F(DeleteSectionTest, WithoutAnActionManagerEditsStillWorkAndNothingIsRecorded) {
  kernel.GetConfigSystem()->RemoveProperty(kActionManagerKey);
  kernel.GetConfigSystem()->AddPropertyObject(kActionManagerKey, nullptr);
  AutoPtr<Modifier> unrecorded = Added(mold);
  Select({2});
  unrecorded->DeleteSelectedSections();
  EXPECT_EQ(Off(), (Sections{2}));
  EXPECT_EQ(FlagsOff(*unrecorded), (Sections{2}));
  unrecorded->ResetSections();
  EXPECT_THAT(Off(), IsEmpty());
  EXPECT_THAT(history->actions, IsEmpty());
}

// ------------------------------------------------------------------------------------------------
// Applying.

// With a mold given (the pipeline's evaluated mold) the flags go into that mold and neither mold is
// marked; with none, into the modifier's own mold, which is marked.
TEST_F(DeleteSectionTest, AnExplicitMoldTakesTheFlagsAndIsNotMarkedDirty) {
  AutoPtr<Mirevo::IMold> evaluated = NewMold();
  ASSERT_TRUE(evaluated->Load(Write(SmallTorso()).c_str()));
  LinesOf(*evaluated);
  AutoPtr<CMoldHeard> evaluatedHeard = Listen(*evaluated);
  Delete({2, 7});
  SwitchDirectly({2, 7}, true);
  Dirtied();

  EXPECT_TRUE(modifier->Apply(evaluated));
  EXPECT_EQ(Off(*evaluated), (Sections{2, 7}));
  EXPECT_THAT(Off(), IsEmpty()) << "the modifier's own mold is not used";
  EXPECT_FALSE(Dirtied(*evaluated, *evaluatedHeard));
  EXPECT_FALSE(Dirtied());

  SwitchDirectly({0, 1, 2, 3, 4, 5, 6, 7}, true);
  for (std::uint16_t s = 0; s < 8; ++s) evaluated->GetSection(s)->SetState(true);
  EXPECT_TRUE(modifier->ApplyTo(evaluated));
  EXPECT_EQ(Off(*evaluated), (Sections{2, 7}));
  EXPECT_THAT(Off(), IsEmpty());
  EXPECT_FALSE(Dirtied(*evaluated, *evaluatedHeard));
  EXPECT_FALSE(Dirtied());

  EXPECT_TRUE(modifier->Apply(nullptr));
  EXPECT_EQ(Off(), (Sections{2, 7}));
  EXPECT_TRUE(Dirtied());
}

// ------------------------------------------------------------------------------------------------
// Saved state.

class DeleteSectionSaving : public DeleteSectionTest {
protected:
  std::string Text(const char* path) {
    std::ifstream in(OnDisk(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The modifier written as the pipeline writes its list items, and read back as a new object.
  AutoPtr<Modifier> RoundTrip(Modifier& saved, CSerializationManager::SerializeMode mode) {
    const AutoPtr<ISerializable> savable = AutoPtr<Modifier>(&saved);
    WriteChunkFile("modifier.sav", mode, [&](CSerializationManager& m) { SerializeHelper::SerializeObject(m, savable, "d0"); });
    AutoPtr<ISerializable> read;
    ReadChunkFile("modifier.sav", [&](CSerializationManager& m) { SerializeHelper::UnserializeObject(m, read, "d0"); });
    EXPECT_NE(read.Get(), savable.Get());
    AutoPtr<Mirevo::IDeleteSectionModifier> loaded(read);
    EXPECT_NE(loaded.Get(), nullptr);
    return AutoPtr<Modifier>(static_cast<Modifier*>(loaded.Get()));
  }
  // A state as another mold left it: on, with these flags.
  void WriteState(const std::vector<bool>& flags) {
    WriteChunkFile("state.sav", CSerializationManager::eModeBinary, [&](CSerializationManager& m) {
      m.Serialize(true, "ModifierState");
      SerializeHelper::SerializeItem(m, flags, "SectionsState", nullptr);
    });
  }
  // A modifier that was never created, with the state read in, as loading leaves it.
  AutoPtr<Modifier> Loaded(const char* path) {
    AutoPtr<Mirevo::IDeleteSectionModifier> made = Make<Mirevo::IDeleteSectionModifier>(kDeleteSectionClass);
    ReadChunkFile(path, [&](CSerializationManager& m) { AutoPtr<ISerializable>(made)->Unserialize(m, 0, nullptr); });
    made->SetMold(mold);
    made->SetActionManager(history);
    return AutoPtr<Modifier>(static_cast<Modifier*>(made.Get()));
  }
  void ClearLog() {
    logger.lines.clear();
    logger.types.clear();
    logger.labels.clear();
  }
  std::vector<std::string> MismatchLines() {
    std::vector<std::string> found;
    for (const std::string& line : MoldErrors()) {
      if (line.find("section flags") != std::string::npos) found.push_back(line);
    }
    return found;
  }
};

// "ModifierState", then "SectionsState" as a list of one bool per section, in both formats; the
// object reads back made by its class id and switches a freshly loaded mold's sections the same.
TEST_F(DeleteSectionSaving, AStateThatIsOnIsSavedWithItsFlagsAndReadBack) {
  Delete({2, 5});
  const std::vector<bool> flags = modifier->SectionFlags();
  for (CSerializationManager::SerializeMode mode : {CSerializationManager::eModeBinary, CSerializationManager::eModeXML}) {
    SCOPED_TRACE(mode);
    WriteChunkFile("node.sav", mode, [&](CSerializationManager& m) { AutoPtr<ISerializable>(modifier)->Serialize(m, nullptr); });
    ReadChunkFile("node.sav", [&](CSerializationManager& m) {
      bool state = false;
      m.Unserialize(state, "ModifierState");
      EXPECT_TRUE(state);
      ASSERT_TRUE(SerializeHelper::CManagerAccess::OpenNode(m, "SectionsState", SerializeHelper::TVector));
      ULong size = 0;
      m.Unserialize(size, "size");
      ASSERT_EQ(size, 8u);
      for (ULong i = 0; i < size; ++i) {
        bool flag = false;
        m.Unserialize(flag, ("d" + std::to_string(i)).c_str());
        EXPECT_EQ(flag, flags[i]) << i;
      }
      SerializeHelper::CManagerAccess::CloseNode(m);
    });

    AutoPtr<Modifier> loaded = RoundTrip(*modifier, mode);
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(loaded->SectionFlags(), flags);
    EXPECT_TRUE(loaded->ModifierState());
    AutoPtr<Mirevo::IMold> fresh = NewMold();
    ASSERT_TRUE(fresh->Load(Write(SmallTorso(), "Fresh").c_str()));
    loaded->SetMold(fresh);
    EXPECT_TRUE(loaded->ApplyTo(fresh));
    EXPECT_EQ(Off(*fresh), (Sections{2, 5}));
    EXPECT_THAT(MismatchLines(), IsEmpty());
  }
}

// A modifier whose state is off saves that alone: nothing follows it, and it reads back off,
// leaving the sections as they are.
TEST_F(DeleteSectionSaving, AStateThatIsOffIsSavedAlone) {
  for (CSerializationManager::SerializeMode mode : {CSerializationManager::eModeBinary, CSerializationManager::eModeXML}) {
    SCOPED_TRACE(mode);
    WriteChunkFile("node.sav", mode, [&](CSerializationManager& m) { AutoPtr<ISerializable>(modifier)->Serialize(m, nullptr); });
    ReadChunkFile("node.sav", [&](CSerializationManager& m) {
      bool state = true;
      m.Unserialize(state, "ModifierState");
      EXPECT_FALSE(state);
      if (mode == CSerializationManager::eModeBinary) {
        EXPECT_THAT(ErrorOf([&] { SerializeHelper::CManagerAccess::OpenNode(m, "SectionsState", SerializeHelper::TVector); }),
                    HasSubstr("reading beyond buffer size"));
      }
    });
    if (mode == CSerializationManager::eModeXML) {
      EXPECT_THAT(Text("node.sav"), HasSubstr("ModifierState"));
      EXPECT_THAT(Text("node.sav"), ::testing::Not(HasSubstr("SectionsState")));
    }

    AutoPtr<Modifier> loaded = RoundTrip(*modifier, mode);
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_FALSE(loaded->ModifierState());
    loaded->SetMold(mold);
    SwitchDirectly({3}, false);
    EXPECT_TRUE(loaded->Apply(nullptr));
    EXPECT_EQ(Off(), (Sections{3}));
    SwitchDirectly({3}, true);
  }
}

// A state saved with a mold of another section count: the flags go into the sections up to the
// smaller count, the rest of the mold's sections stay as they were, and one line tells the
// mismatch however often it is applied. A delete on it then reaches every section of the mold, the
// sections the flags did not reach getting the flag Create gives; flags past the mold are kept.
struct MismatchCase {
  const char* label;
  std::vector<bool> saved;
  Sections offBefore;       // switched off directly before applying
  Sections offAfter;        // after applying
  Sections offAfterDelete;  // after deleting section 7 and applying again
  Sections offAfterUndo;
};

std::ostream& operator<<(std::ostream& out, const MismatchCase& c) { return out << c.label; }

class DeleteSectionMismatch : public DeleteSectionSaving, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(DeleteSectionMismatch, FlagsGoUpToTheSmallerCountAndOneLineTellsIt) {
  const MismatchCase& c = GetParam();
  WriteState(c.saved);
  AutoPtr<Modifier> loaded = Loaded("state.sav");
  SwitchDirectly(c.offBefore, false);
  ClearLog();

  EXPECT_TRUE(loaded->ApplyTo(mold));
  EXPECT_TRUE(loaded->Apply(mold));
  EXPECT_TRUE(loaded->Apply(nullptr));
  EXPECT_EQ(Off(), c.offAfter);
  const std::string saved = std::to_string(c.saved.size());
  ASSERT_THAT(MismatchLines(), ElementsAre(HasSubstr(saved + " section flags for a mold of 8 sections")));

  Select({7});
  loaded->DeleteSelectedSections();
  EXPECT_TRUE(loaded->Apply(nullptr));
  EXPECT_EQ(Off(), c.offAfterDelete);
  EXPECT_EQ(loaded->SectionFlags().size(), std::max<std::size_t>(c.saved.size(), 8));
  EXPECT_EQ(MismatchLines().size(), 1u);
  history->Undo();
  EXPECT_EQ(Off(), c.offAfterUndo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteSectionMismatch,
    ::testing::Values(MismatchCase{"MoreFlagsThanSections",
                                   {true, false, true, true, true, true, true, true, true, false},
                                   {},
                                   {1},
                                   {1, 7},
                                   {1}},
                      MismatchCase{"FewerFlagsThanSections", {true, true, false, true, true}, {6, 7}, {2, 6, 7}, {2, 7}, {2}},
                      MismatchCase{"NoFlags", {}, {4}, {4}, {7}, {}}),
    [](const ::testing::TestParamInfo<MismatchCase>& info) { return std::string(info.param.label); });

// A state saved off reads no flags; the first delete gives every section the flag Create gives
// beside its own, whatever the sections' states.
TEST_F(DeleteSectionSaving, AModifierLoadedOffGivesEverySectionAFlagOnItsFirstDelete) {
  WriteChunkFile("off.sav", CSerializationManager::eModeBinary, [&](CSerializationManager& m) { m.Serialize(false, "ModifierState"); });
  AutoPtr<Modifier> loaded = Loaded("off.sav");
  EXPECT_THAT(loaded->SectionFlags(), IsEmpty());
  SwitchDirectly({0}, false);
  Select({5});
  loaded->DeleteSelectedSections();
  EXPECT_EQ(FlagsOff(*loaded), (Sections{5}));
  EXPECT_EQ(loaded->SectionFlags().size(), 8u);
  EXPECT_TRUE(loaded->Apply(nullptr));
  EXPECT_EQ(Off(), (Sections{5}));
  EXPECT_THAT(MismatchLines(), IsEmpty());
}

}  // namespace
