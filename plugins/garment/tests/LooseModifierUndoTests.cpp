// The loose modifier's undo actions through the tests' history, as the TopBar's Undo and Redo reach
// them: a slider drag, reset all and symmetry, each undone and redone; and the actions after the
// template list and the mold changed under them.
#include <gmock/gmock.h>

#include "LooseModifierFixture.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "MoldPipelineFixture.h"
#include "Render/IRenderSystemClient.h"

namespace {

using namespace LooseTesting;
using ::testing::ElementsAre;
using ::testing::SizeIs;

class LooseUndoTest : public LooseModifierTest {
protected:
  // A draw of the mold, which tells its listeners "UpdateMesh" when it was marked dirty to be told.
  void DrawMold() {
    Render::IRenderSystemClient* drawn = nullptr;
    Math::CTransformf transform = Math::CTransformf::Identity();
    As<Render::IRenderSystemClient>(mold)->GetSubObject(0, drawn, transform);
  }
  Weights Zeros(u16 section) { return Weights(mold->GetSection(section)->GetNumPoints(), 0.0f); }
};

TEST_F(LooseUndoTest, UndoAndRedoOfADragRestoreTheWeightsAndTheShapeAndShowTheSliderAtEitherEnd) {
  Activate();
  Select({1, 2});
  Drag(0.3f);
  ASSERT_THAT(history->kept, SizeIs(1));
  const Weights dragged = WeightsOf("default", 1);
  const Points shape1 = PointsOf(1), shape2 = PointsOf(2);
  ASSERT_TRUE(WeightsNear(dragged, {0.3f, 0.3f, 0.3f, 0.3f}));

  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), Zeros(1)));
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 2), Zeros(2)));
  EXPECT_TRUE(PointsNear(PointsOf(1), BasePoints(1)));
  EXPECT_EQ(Slider(), 0.0f);
  EXPECT_EQ(Text(), "0");
  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), dragged));
  EXPECT_TRUE(PointsNear(PointsOf(1), shape1));
  EXPECT_TRUE(PointsNear(PointsOf(2), shape2));
  EXPECT_EQ(Slider(), 0.3f);
  EXPECT_EQ(Text(), "30");
}

// Undo of a drag on another template makes that template current again.
TEST_F(LooseUndoTest, UndoOfADragOnAnotherTemplateMakesItCurrentAgain) {
  Activate();
  Select({1});
  Choose("wide");
  Drag(1.0f);
  Choose("default");
  ASSERT_TRUE(history->Undo());
  EXPECT_EQ(Templates().GetCurrentTemplate(), &Template("wide"));
  EXPECT_TRUE(WeightsNear(WeightsOf("wide", 1), Zeros(1)));
  EXPECT_TRUE(PointsNear(PointsOf(1), BasePoints(1)));
}

// The drag's entries are the selected sections the template has data for: with a selected section
// without data before them, each entry still belongs to its own section.
TEST_F(LooseUndoTest, UndoRestoresEachSectionTheDragRecordedWhenASelectedSectionHasNoData) {
  Activate();
  Choose("wide");
  Modifier().ChooseTool(eLinear1);
  Select({0, 1, 2});
  ASSERT_THAT(Templates().GetSelectedSections(), ElementsAre(1, 2));
  Drag(1.0f);
  ASSERT_TRUE(WeightsNear(WeightsOf("wide", 1), {1, 1, 1, 1}));
  ASSERT_TRUE(WeightsNear(WeightsOf("wide", 2), {0, 0, 0, 0}));
  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(WeightsNear(WeightsOf("wide", 1), Zeros(1)));
  EXPECT_TRUE(WeightsNear(WeightsOf("wide", 2), Zeros(2)));
  EXPECT_TRUE(PointsNear(PointsOf(1), BasePoints(1)));
  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(WeightsNear(WeightsOf("wide", 1), {1, 1, 1, 1}));
  EXPECT_TRUE(PointsNear(PointsOf(1), wideShape[1]));
}

// Away and back to the start value, to the hundredth: no undo entry, though the mold is redrawn and
// its listeners told.
TEST_F(LooseUndoTest, ADragThatEndsAtItsStartValueToTheHundredthRecordsNothingButMarksTheMoldDirty) {
  Activate();
  Select({1});
  Drag(0.5f);
  ASSERT_THAT(history->kept, SizeIs(1));
  AutoPtr<GarmentTesting::CHeardNotifications> told = Make<GarmentTesting::CHeardNotifications>();
  As<Mirevo::INotifyGenerator>(mold)->ConnectObject(told);
  DrawMold();
  told->names.clear();

  Send("StartMoveMsg", "looseSlider");
  Control("looseSlider")->SetProperty("SliderData.fValue", 0.9f);
  Control("looseSlider")->SetProperty("SliderData.fValue", 0.504f);
  DrawMold();
  EXPECT_THAT(told->names, SizeIs(0)) << "a step redraws without telling";
  Send("EndMoveMsg", "looseSlider");
  DrawMold();
  EXPECT_THAT(told->names, ElementsAre("UpdateMesh"));
  EXPECT_THAT(history->kept, SizeIs(1));
  As<Mirevo::INotifyGenerator>(mold)->DisconnectObject(told);
}

TEST_F(LooseUndoTest, ResetAllZeroesTheSelectedSectionsInOneEntryAndUndoAndRedoBringBothEnds) {
  Activate();
  Select({1, 2});
  Press("looseButton");
  Choose("wide");
  Select({1, 2});
  Drag(0.5f);
  ASSERT_THAT(history->kept, SizeIs(2));
  const Points loosened = PointsOf(1);

  Press("resetAllButton");
  ASSERT_THAT(history->kept, SizeIs(3));
  for (const char* name : {"default", "wide"}) {
    EXPECT_TRUE(WeightsNear(WeightsOf(name, 1), Zeros(1))) << name;
    EXPECT_TRUE(WeightsNear(WeightsOf(name, 2), Zeros(2))) << name;
  }
  EXPECT_TRUE(PointsNear(PointsOf(1), BasePoints(1)));
  EXPECT_EQ(Text(), "0");

  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), {1, 1, 1, 1}));
  EXPECT_TRUE(WeightsNear(WeightsOf("wide", 2), {0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(PointsNear(PointsOf(1), loosened));
  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), Zeros(1)));
  EXPECT_TRUE(PointsNear(PointsOf(1), BasePoints(1)));

  Press("resetAllButton");
  EXPECT_THAT(history->kept, SizeIs(3)) << "nothing left to reset records nothing";
}

// The left arm's rings (4 and 5) mirror the right arm's (6 and 7); the torso ring selected with them
// has no mirror.
TEST_F(LooseUndoTest, SymmetryCopiesTheSelectedSectionsWeightsOntoTheirMirrorsInOneEntry) {
  Activate();
  Modifier().ChooseTool(eLinear1);
  Select({4, 5, 1});
  Drag(1.0f);
  ASSERT_THAT(history->kept, SizeIs(1));
  const Weights left4 = WeightsOf("default", 4), left5 = WeightsOf("default", 5);
  ASSERT_FALSE(WeightsNear(left4, left5));
  ASSERT_EQ(mold->GetSymmetricSection(1), 0xFFFF);

  Press("symmetryButton");
  ASSERT_THAT(history->kept, SizeIs(2));
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 6), left4));
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 7), left5));
  EXPECT_TRUE(PointsNear(PointsOf(6), TowardTemplate(6, defaultShape, left4[0]), 1e-4f));

  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 6), Zeros(6)));
  EXPECT_TRUE(PointsNear(PointsOf(6), BasePoints(6)));
  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 7), left5));
  EXPECT_TRUE(PointsNear(PointsOf(7), TowardTemplate(7, defaultShape, left5[0]), 1e-4f));
}

// ================================================================================================
// The list and the mold changing under the actions

// The templates panel lists "wide" alone, the modifier's edits are recorded, then "default" joins
// the plug-in's list and a scan re-sorts it: "default" now lists first. Each action still works on
// the template it was made on.
TEST_F(LooseUndoTest, ActionsFindTheirTemplateByKeyAfterTheListGrewAndWasSorted) {
  std::filesystem::remove(std::filesystem::path(Data()) / moldFolder / "LooseTemplates" / "default.pkt");
  MountDataAsWorkingFolder();
  Activate();
  ASSERT_EQ(Templates().GetNumListed(), 1u);
  Select({1, 2});
  Drag(1.0f);
  Select({3});
  Press("looseButton");
  Press("resetAllButton");
  ASSERT_THAT(history->kept, SizeIs(3));

  WriteTemplateFile(moldFolder + "LooseTemplates/default.pkt", defaultShape);
  Templates().SetMold(mold);
  ASSERT_EQ(Templates().GetNumListed(), 2u);
  ASSERT_EQ(Templates().GetListed(0).name, "default");
  ASSERT_EQ(Templates().GetListed(1).name, "wide");

  ASSERT_TRUE(history->Undo());  // reset all
  EXPECT_TRUE(WeightsNear(WeightsOf("wide", 3), {1, 1, 1, 1}));
  ASSERT_TRUE(history->Undo());  // the loose button
  ASSERT_TRUE(history->Undo());  // the drag
  for (u16 section : {1, 2, 3}) {
    EXPECT_TRUE(WeightsNear(WeightsOf("wide", section), Zeros(section))) << section;
    EXPECT_TRUE(WeightsNear(WeightsOf("default", section), Zeros(section))) << section;
    EXPECT_TRUE(PointsNear(PointsOf(section), BasePoints(section))) << section;
  }
}

// The mold read again with five points to a ring: undo and redo change the points both the
// recorded change and the section have, and nothing past them.
TEST_F(LooseUndoTest, UndoAndRedoWorkOverThePointsTheChangeAndTheSectionBothHave) {
  Activate();
  Select({1});
  Drag(1.0f);
  ASSERT_THAT(history->kept, SizeIs(1));
  const std::string wider = NewMoldFolder();
  ASSERT_TRUE(MoldFiles::WriteMoldFolder(Data() + "/" + wider + "Small", MoldFiles::MakeTorsoMold({4, 5, 2, 3})));
  ASSERT_TRUE(mold->Load((wider + "Small").c_str()));
  ASSERT_EQ(mold->GetSection(1)->GetNumPoints(), 5u);

  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), {0, 0, 0, 0}));
  EXPECT_TRUE(PointsNear(PointsOf(1), BasePoints(1)));
  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), {1, 1, 1, 1}));
}

}  // namespace
