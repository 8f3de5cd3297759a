// The loose modifier on a small torso with two templates, worked through its shipped panel and the
// real loose tools of the shipped tools kernel: the loosening, the panel and its tool buttons, the
// choice of tool and group scale, the slider and the buttons, and the tools' answers.
#include <gmock/gmock.h>

#include "LooseModifierFixture.h"
#include "Mirevo/IBaseEventProcessor.h"
#include "SingleToolKernel.h"
#include "Voxadel/BaseGrob.h"

namespace {

using namespace LooseTesting;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// ================================================================================================
// The panel

TEST_F(LooseModifierTest, TheFirstActivationMakesOneButtonPerToolTwoPerRowTheFirstTwoDisabledAndChecksTheThird) {
  Activate();
  Voxadel::IGrobContainer* buttons = ContainerOf(Control("toolsSelectionPanel"));
  ASSERT_EQ(buttons->GetNumSubGrobs(), Factory().GetNumRegisteredTools());
  ASSERT_EQ(buttons->GetNumSubGrobs(), 8u);
  for (ULong i = 0; i < buttons->GetNumSubGrobs(); ++i) {
    Voxadel::IGrob* button = buttons->GetSubGrob(i);
    const std::string name = Factory().GetTool(i)->GetToolName();
    EXPECT_EQ(Value<std::string>(button, "sName"), name);
    EXPECT_EQ(Value<std::string>(button, "sTooltipText"), name);
    const CPoint3f place = Value<CPoint3f>(button, "p3Position");
    EXPECT_EQ(place.x, i % 2 == 0 ? 48.0f : 160.0f) << name;
    EXPECT_EQ(place.y, 36.0f * static_cast<float>(i / 2)) << name;
    EXPECT_EQ(Value<bool>(button, "LocalState.bDisabled"), i < 2) << name;
  }
  EXPECT_EQ(Value<std::string>(buttons->GetSubGrob(0), "sName"), "AverageLooseTool");
  EXPECT_EQ(Modifier().GetActiveTool(), Long{eConstant});
  EXPECT_EQ(Value<Long>(Control("toolsSelectionPanel"), "SelectionData.iSelectedItem"), 2);
  EXPECT_EQ(Modifier().GetGroupScale(), 1.0f);
  EXPECT_EQ(Value<Long>(Control("GroupScalePanel"), "SelectionData.iSelectedItem"), 0);
  EXPECT_EQ(Templates().GetCurrentTemplate(), &Template("default")) << "listed first, chosen when the panel shows";
}

// In the left column under the modifier list, above the templates panel; every control a direct
// child of the panel, since the built widgets tell their parent.
TEST_F(LooseModifierTest, ThePanelStandsInTheLeftColumnAboveTheTemplatesPanelWithItsControlsAsDirectChildren) {
  Activate();
  Voxadel::IGrob* panel = Panel();
  EXPECT_EQ(panel->GetInstanceName(), "LooseModifierPanel");
  EXPECT_EQ(panel->GetParent(), ContainerOf(windowManagerGrob));
  const CPoint3f place = Value<CPoint3f>(panel, "p3Position");
  EXPECT_EQ(place.x, 0.0f);
  EXPECT_EQ(place.y, 192.0f);
  EXPECT_LE(Value<float>(panel, "fWidth"), 300.0f);
  const float bottom = place.y + Value<float>(panel, "fHeight");
  EXPECT_LE(bottom, Value<CPoint3f>(Templates().GetPanelGrob(), "p3Position").y) << "the templates panel stands below";
  ICommon* base = panel->GetConnectedObject("soBaseEventProcessor");
  ASSERT_NE(base, nullptr);
  EXPECT_NE(base->GetInterface(Mirevo::IBaseEventProcessor::iid), nullptr);
  for (const char* name : {"saveButton", "resetButton", "looseButton", "resetAllButton", "symmetryButton", "signButton",
                           "looseSlider", "looseSliderText", "toolsSelectionPanel", "moldSelectionPanel", "GroupScalePanel"}) {
    EXPECT_EQ(Control(name)->GetParent(), ContainerOf(panel)) << name;
  }
  Voxadel::IGrob* slider = Control("looseSlider");
  float low = -1, high = -1;
  ASSERT_TRUE(slider->GetPropertyLimits(slider->GetPropertyHandle("SliderData.fValue"), low, high));
  EXPECT_EQ(low, 0.0f);
  EXPECT_EQ(high, 1.0f);
  EXPECT_EQ(ContainerOf(Control("GroupScalePanel"))->GetNumSubGrobs(), 4u);
  EXPECT_EQ(ContainerOf(Control("moldSelectionPanel"))->GetNumSubGrobs(), 0u);
}

// A tool's own panel joins the loose panel beside the tool's button; the tools without one add
// nothing.
TEST_F(LooseModifierTest, AToolsOwnPanelJoinsTheLoosePanelAndToolsWithoutOneAddNothing) {
  AutoPtr<Voxadel::IGrob> toolPanel;
  Write("Dat/Scene/ToolPanel.Grob.qxx", PanelGrob("GaussPanel", {0, 0, 60, 30}, "1 0 0", {}));
  manager->LoadInstance(toolPanel, 0, "Dat/Scene/ToolPanel.Grob.qxx", "", 0);
  ASSERT_NE(toolPanel, nullptr);
  Mirevo::ITool* gauss = Factory().GetTool(eGauss);
  gauss->SetGUIPanel(ContainerOf(toolPanel));
  Activate();
  gauss->SetGUIPanel(nullptr);

  EXPECT_EQ(toolPanel->GetParent(), ContainerOf(Panel()));
  EXPECT_EQ(Value<CPoint3f>(toolPanel, "p3Position"), CPoint3f(254.0f, 37.0f + 70.0f, 0.0f));
  EXPECT_FALSE(Value<bool>(toolPanel, "LocalState.bSelectable"));
  EXPECT_EQ(ContainerOf(Panel())->GetNumSubGrobs(), 11u + 1u) << "the eleven controls and the one tool panel";
}

// ================================================================================================
// Loosening

// Weights of 1 put a section on the template; 0.5 in two templates put it at their mean. A section
// the current template has no data for is not loosened.
TEST_F(LooseModifierTest, WeightsOfOneReachTheTemplateAndTwoTemplatesAtAHalfGiveTheirMean) {
  Activate();
  Select({1});
  Drag(1.0f);
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), {1, 1, 1, 1}));
  EXPECT_TRUE(PointsNear(PointsOf(1), defaultShape[1]));

  Drag(0.5f);
  Choose("wide");
  EXPECT_EQ(Slider(), 0.0f) << "the new template's mean for the selection";
  Drag(0.5f);
  EXPECT_TRUE(WeightsNear(WeightsOf("wide", 1), {0.5f, 0.5f, 0.5f, 0.5f}));
  Points mean(4);
  for (std::size_t j = 0; j < mean.size(); ++j) {
    const CPoint3f& d = defaultShape[1][j];
    const CPoint3f& w = wideShape[1][j];
    mean[j] = {(d.x + w.x) / 2, (d.y + w.y) / 2, (d.z + w.z) / 2};
  }
  EXPECT_TRUE(PointsNear(PointsOf(1), mean, 1e-4f));

  const Points before = PointsOf(0);
  Select({0});  // "wide" has no data for section 0
  Drag(1.0f);
  EXPECT_EQ(PointsOf(0), before);
  EXPECT_THAT(history->kept, SizeIs(3));
}

// Every application starts from the base positions; the live form loosens only the sections the
// mold marks changed, the saved form every saved section.
TEST_F(LooseModifierTest, ReapplyingIsIdempotentAndOnlyTheSavedFormLoosensSectionsTheMoldMarksUnchanged) {
  Activate();
  Select({1, 2});
  Drag(0.75f);
  const Points loosened = PointsOf(1);
  for (int pass = 0; pass < 3; ++pass) {
    mold->SetSectionChanged(1, true);
    modifier->Apply(nullptr);
    EXPECT_EQ(PointsOf(1), loosened) << "pass " << pass;
  }

  struct Row {
    const char* form;
    bool saved;
    bool loosensUnchanged;
  };
  for (const Row& row : {Row{"live", false, false}, Row{"saved", true, true}}) {
    SCOPED_TRACE(row.form);
    if (row.saved) Modifier().PreSerialize();
    EXPECT_EQ(Modifier().GetSavedWeights().HasSections(), row.saved);
    mold->ClearChangedSections();
    mold->GetSection(1)->SetPoint(0, 99.0f, 99.0f, 99.0f);
    modifier->Apply(nullptr);
    EXPECT_EQ(PointsOf(1)[0] == loosened[0], row.loosensUnchanged);
  }
}

// A template captured from another mold has fewer points in a section: the points it lacks keep
// their base positions, and nothing outside its lists is read.
TEST_F(LooseModifierTest, ATemplateOfAnotherMoldLoosensThePointsItHasAndLeavesTheOthersAtTheirBase) {
  TemplateShape shorter(2);
  shorter[1] = {defaultShape[1][0], defaultShape[1][1]};
  LooseTemplateFiles::WriteTemplate(std::filesystem::path(Data()) / moldFolder / "LooseTemplates" / "shorter.pkt", shorter);
  Activate();
  Choose("shorter");
  Select({1, 3});
  EXPECT_THAT(Templates().GetSelectedSections(), ElementsAre(1)) << "section 3 is past the template's sections";
  Drag(1.0f);
  const Points base = BasePoints(1);
  EXPECT_TRUE(PointsNear(PointsOf(1), {defaultShape[1][0], defaultShape[1][1], base[2], base[3]}));
  EXPECT_EQ(PointsOf(3), BasePoints(3));
}

// ================================================================================================
// Tools and group scale

// Flags with bit 0 enable the slider; bit 3 takes the group scale back to 1.
TEST_F(LooseModifierTest, ToolFlagsNineAndSevenEnableTheSliderAndOnlyNineTakesTheGroupScaleBackToOne) {
  Activate();
  Select({1});
  struct Row {
    Tool tool;
    Long flags;
    float scale;
  };
  const Row rows[] = {{eAverage, 9, 1.0f}, {eGauss, 7, 3.0f}, {eAverage, 9, 1.0f}, {eConstant, 7, 3.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(Factory().GetTool(row.tool)->GetToolName());
    ChooseGroupScale(2);
    ASSERT_EQ(Modifier().GetGroupScale(), 3.0f);
    Control("looseSlider")->SetProperty("LocalState.bDisabled", true);
    Modifier().ChooseTool(row.tool);
    Long flags = 0;
    Factory().GetTool(row.tool)->GetConfigParameter(flags);
    EXPECT_EQ(flags, row.flags);
    EXPECT_EQ(Modifier().GetActiveTool(), static_cast<Long>(row.tool));
    EXPECT_EQ(Factory().GetActiveTool(), Factory().GetTool(row.tool));
    EXPECT_FALSE(Disabled("looseSlider"));
    EXPECT_EQ(Modifier().GetGroupScale(), row.scale);
    EXPECT_EQ(Value<Long>(Control("GroupScalePanel"), "SelectionData.iSelectedItem"), row.scale == 1.0f ? 0 : 2);
  }
}

// A tool chosen by its button: the selection group tells the modifier.
TEST_F(LooseModifierTest, CheckingAToolsButtonChoosesThatTool) {
  Activate();
  Voxadel::IGrob* linear1 = ContainerOf(Control("toolsSelectionPanel"))->GetSubGrob(eLinear1);
  linear1->Invoke("CheckMsg", static_cast<Long>(linear1->GetInstanceID()));
  EXPECT_EQ(Modifier().GetActiveTool(), Long{eLinear1});
  Select({0, 1, 2});
  Drag(1.0f);
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 0), {1, 1, 1, 1}));
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), {0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 2), {0, 0, 0, 0}));
}

// The tools answer the mean weight of a new selection; the slider shows it in its own units.
TEST_F(LooseModifierTest, GroupScaleThreeShowsAReportedMeanOfOneAndAHalfAsAHalf) {
  Activate();
  ChooseGroupScale(2);
  Select({1});
  Drag(0.5f);
  EXPECT_TRUE(WeightsNear(WeightsOf("default", 1), {1.5f, 1.5f, 1.5f, 1.5f}));
  Select({});
  EXPECT_EQ(Slider(), 0.0f);
  Select({1});
  EXPECT_EQ(Slider(), 0.5f);
  EXPECT_EQ(Text(), "50");
  EXPECT_EQ(Modifier().GetLastAmount(), 0.5f);
}

// The equal tool answers a new selection with its mean (kind 1) and then asks for a slider change
// to 0 (kind 0): a whole drag, recorded since the shown value changes.
TEST_F(LooseModifierTest, TheToolsAnswerOfKindOneShowsTheMeanAndOfKindZeroIsAWholeSliderChangeToZero) {
  Activate();
  Select({1, 2});
  Drag(0.5f);
  ASSERT_THAT(history->kept, SizeIs(1));
  Modifier().ChooseTool(eEqual);
  Select({1, 2});
  EXPECT_EQ(Slider(), 0.0f);
  EXPECT_EQ(Text(), "0");
  ASSERT_THAT(history->kept, SizeIs(2)) << "the change from the reported 0.5 to 0";
  auto& change = static_cast<Mirevo::CLooseSliderAction&>(*history->kept[1]);
  EXPECT_EQ(change.GetStartValue(), 0.5f);
  EXPECT_EQ(change.GetEndValue(), 0.0f);
}

// ================================================================================================
// The slider and the buttons

TEST_F(LooseModifierTest, WritingTheSliderNeverLoosensWhileTheResetAndLooseButtonsDo) {
  Activate();
  Select({1, 2});
  Modifier().WriteSlider(1.0f);
  EXPECT_EQ(Text(), "100");
  EXPECT_EQ(PointsOf(1), BasePoints(1));
  EXPECT_THAT(history->kept, SizeIs(0));

  Modifier().WriteSlider(0.0f);
  Press("looseButton");
  EXPECT_TRUE(PointsNear(PointsOf(1), defaultShape[1]));
  EXPECT_TRUE(PointsNear(PointsOf(2), defaultShape[2]));
  EXPECT_EQ(Text(), "100");
  EXPECT_THAT(history->kept, SizeIs(1));
  Press("resetButton");
  EXPECT_TRUE(PointsNear(PointsOf(1), BasePoints(1)));
  EXPECT_EQ(Slider(), 0.0f);
  EXPECT_THAT(history->kept, SizeIs(2));
  Press("signButton");
  EXPECT_THAT(history->kept, SizeIs(2));
}

// Without a selected section that has data the slider and the two buttons are disabled, and the
// slider's messages do nothing.
TEST_F(LooseModifierTest, WithoutASelectedSectionTheSliderAndTheResetAndLooseButtonsAreDisabled) {
  Activate();
  Choose("wide");
  Select({0, 4});
  for (const char* control : {"looseSlider", "resetButton", "looseButton"}) EXPECT_TRUE(Disabled(control)) << control;
  Drag(1.0f);
  EXPECT_EQ(PointsOf(0), BasePoints(0));
  EXPECT_THAT(history->kept, SizeIs(0));
  Select({1});
  for (const char* control : {"looseSlider", "resetButton", "looseButton"}) EXPECT_FALSE(Disabled(control)) << control;
}

TEST_F(LooseModifierTest, TheTextIsTheAmountInHundredthsTruncatedTowardZero) {
  Activate();
  Select({1});
  for (const auto& [value, text] : {std::pair{0.5f, "50"}, {0.999f, "99"}, {1.0f, "100"}, {0.004f, "0"}}) {
    Control("looseSlider")->SetProperty("SliderData.fValue", value);
    EXPECT_EQ(Text(), text) << value;
  }
}

// While the panel is disabled its messages are dropped.
TEST_F(LooseModifierTest, ADisabledPanelsMessagesAreDropped) {
  Activate();
  Select({1});
  Panel()->SetProperty("LocalState.bDisabled", true);
  Drag(1.0f);
  Press("looseButton");
  EXPECT_EQ(PointsOf(1), BasePoints(1));
  EXPECT_THAT(history->kept, SizeIs(0));
}

// A failure inside one message is logged and ends that message only.
TEST_F(LooseModifierTest, AFailureInsideAMessageIsLoggedAndEndsThatMessageOnly) {
  Activate();
  Select({1});
  Voxadel::IGrob* slider = Control("looseSlider");
  slider->RemoveProperty("SliderData.fValue");
  slider->AddProperty("SliderData.fValue", "", "broken", 16, 0);
  EXPECT_EQ(ErrorOf([&] { Send("StartMoveMsg", "looseSlider"); }), "<no error>");
  EXPECT_THAT(Errors(), ::testing::Contains(HasSubstr("\"StartMoveMsg\"")));
  EXPECT_EQ(PointsOf(1), BasePoints(1));
}

// The save button writes the mold's shape as "prueba1" in the mold's templates folder.
TEST_F(LooseModifierTest, SaveWritesTheMoldsShapeAsPrueba1InTheMoldsTemplatesFolder) {
  MountDataAsWorkingFolder();
  Activate();
  Select({1});
  Press("looseButton");
  Press("saveButton");
  const std::filesystem::path saved = std::filesystem::path(Data()) / moldFolder / "LooseTemplates" / "prueba1.pkt";
  ASSERT_TRUE(std::filesystem::exists(saved));
  Choose("default");
  ASSERT_EQ(Templates().ListTemplates(moldFolder), 3u);
  Choose("prueba1");
  EXPECT_TRUE(PointsNear(*Template("prueba1").data->GetSectionPoints(1), defaultShape[1]));
}

// ================================================================================================
// A tool without the slot "FinishUpdate"

// A loose tool of the tests' own that never answers: it has no slot "FinishUpdate".
class CSilentLooseTool : public CObject<Voxadel::CBaseGrob, Mirevo::ITool> {
public:
  static constexpr ULong implID = 7039800;
  static constexpr const char* category = "LooseTools";
  static constexpr const char* className = "Testing::CSilentLooseTool";

  const char* GetName() override { return "CSilentLooseTool"; }
  ULong GetImplID() override { return implID; }
  const char* GetToolID() override { return "LooseTools"; }
  const char* GetToolName() override { return "SilentLooseTool"; }
  void InitializeTool(Mirevo::IToolsFactory*) override {}
  void FinalizeTool() override {}
  Voxadel::IGrobContainer* GetGUIPanel() override { return nullptr; }
  void SetGUIPanel(Voxadel::IGrobContainer*) override {}
  Long GetToolOrder() override { return 0; }
  void GetConfigParameter(Long& parameter) override { parameter = 7; }
  void ActivateTool() override {}
};

// A tools kernel whose loose tools factory holds only the silent tool.
class LooseModifierWithSilentTool : public LooseModifierTest {
protected:
  void PrepareTools() override {
    Core::RegisterClass<CSilentLooseTool>(kernel);
    GarmentTesting::WriteSingleToolKernel([this](const std::string& path, const std::string& text) { Write(path, text); },
                                          "Dat/SilentTools", "LooseToolsFactory", "Testing::CSilentLooseTool");
  }
  const char* ToolsKernelFile() const override { return "Dat/SilentTools/Kernel.Grob.qxx"; }
};

TEST_F(LooseModifierWithSilentTool, ChoosingAToolWithoutFinishUpdateIsADataError) {
  Activate();
  ASSERT_EQ(Factory().GetNumRegisteredTools(), 1u);
  EXPECT_THAT(ErrorOf([&] { Modifier().ChooseTool(0); }),
              HasSubstr("CLooseModifier can't get the FinishUpdate slot in active tool."));
}

}  // namespace
