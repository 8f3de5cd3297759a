// The shift modifier's panel, loaded from its shipped file on the modifier's first activation and
// put under the GUI's window manager, driven through the window as a user drives it: the slider's
// knob dragged, the reset button clicked. The generated mold is the working mold; the history keeps
// the actions. Also the smoke test of the pipeline's panel files with this plug-in registered.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Kelm/KelmNotifications.h"
#include "Mirevo/IBaseEventProcessor.h"
#include "Mirevo/ILineCollection.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IShiftModifier.h"
#include "Mirevo/IViewport.h"
#include "GarmentPluginsFolder.h"
#include "ShiftTestSupport.h"
#include "WindowManagerFixtures.h"

namespace {

using namespace WexelTesting;
using Math::CPoint3f;
using Mouse = Kelm::CMouseMsgNotificationInfo;
using ShiftTesting::CTestHistory;
using ShiftTesting::Moved;
using ShiftTesting::PointsOf;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using u16 = std::uint16_t;

namespace fs = std::filesystem;

constexpr ULong kShiftClass = 160676;
constexpr ULong kMoldClass = 309723;
constexpr ULong kSceneNodeClass = 692383;
constexpr ULong kBaseEventProcessorClass = 808045;
constexpr const char* kPipelineFolder = "Dat/GUI/Grobs/Instances/Pipeline";
constexpr const char* kShiftPanelFile = "Dat/GUI/Grobs/Instances/Pipeline/ShiftModifierPanel.Grob.qxx";
constexpr const char* kMoldPath = "Dat/Molds/Torso/Torso";
constexpr u16 kSection = 10;  // a torso ring of 32 points
constexpr float kNear = 1e-4f;

// On the screen: the knob at the slider's middle and at its right end, the reset button's centre.
constexpr Long kKnobY = 192 + 32 + 8;
constexpr Long kKnobMiddleX = 10 + 102 + 8;
constexpr Long kKnobEndX = 10 + 204 + 8;
constexpr Long kResetX = 10 + 48, kResetY = 192 + 66 + 15;

::testing::AssertionResult PointsNear(const std::vector<CPoint3f>& actual, const std::vector<CPoint3f>& expected) {
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "point counts differ";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const CPoint3f& a = actual[i];
    const CPoint3f& e = expected[i];
    if (std::abs(a.x - e.x) > kNear || std::abs(a.y - e.y) > kNear || std::abs(a.z - e.z) > kNear) {
      return ::testing::AssertionFailure() << "point " << i << " is " << a.x << " " << a.y << " " << a.z << ", wanted "
                                           << e.x << " " << e.y << " " << e.z;
    }
  }
  return ::testing::AssertionSuccess();
}

// A viewport that holds a navigation node and notes its mode.
class CNodeViewport : public CObject<CBaseObject, Mirevo::IViewport> {
public:
  const char* GetName() override { return "NodeViewport"; }
  Mirevo::ISceneGraphNode* GetNavigationNode() override { return navigation; }
  void SetViewportMode(Mirevo::ViewportMode set) override { mode = set; }
  Mirevo::ViewportMode GetViewportMode() override { return mode; }

  void Render() override {}
  void SetViewportRect(const Math::CPoint2f&, float, float) override {}
  void GetViewportRect(Math::CPoint2f&, float&, float&) override {}
  void SetClearColor(const Math::CPoint4f&) override {}
  Math::CPoint4f GetClearColor() override { return {}; }
  void SetSceneRoot(Mirevo::ISceneGraphNode*) override {}
  Mirevo::ISceneGraphNode* GetSceneRoot() override { return nullptr; }
  void UpdateNavigationLimits() override {}
  Mirevo::CViewportCamera* GetCamera() override { return nullptr; }
  void UpdateProjection() override {}
  void SetSecondaryMode(Mirevo::ViewportMode) override {}
  Mirevo::ViewportMode GetSecondaryMode() override { return Mirevo::eModeNone; }
  void ClearSelection() override {}
  void AddToSelection(const Mirevo::CHitTestInfo&, Long) override {}
  void RemoveFromSelection(Mirevo::ISensitive*) override {}
  std::vector<Mirevo::CHitTestInfo>* GetSelection() override { return nullptr; }
  void SetNavigationNode(Mirevo::ISceneGraphNode*) override {}
  void ResetNavigationNode() override {}
  void UpdateNavigationAngles() override {}
  void FrameScene(bool) override {}
  void FrameBox(const Math::CAABBox&, bool) override {}
  void FrameScreenRect(const Math::CPoint2f&, const Math::CPoint2f&, bool) override {}
  void SetFramingScale(float) override {}

  AutoPtr<Mirevo::ISceneGraphNode> navigation;
  Mirevo::ViewportMode mode = Mirevo::eModeNone;
};

// The shipped window manager with the viewport library and this plug-in registered from a folder
// of their own, as the program loads them.
class ShippedPipelinePanels : public WindowManagerTest {
protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    if (HasFatalFailure()) return;
    GarmentTesting::RegisterGarmentPlugins(kernel, root);
    LoadWindowManager();
  }
};

// The modifier on the generated mold, wired as its pipeline wires it, with the window manager as
// its panel container.
class ShiftPanelTest : public ShippedPipelinePanels {
protected:
  void SetUp() override {
    ShippedPipelinePanels::SetUp();
    if (HasFatalFailure()) return;
    mold = kernel.CreateObject(kMoldClass);
    ASSERT_NE(mold.Get(), nullptr);
    ASSERT_TRUE(mold->Load(kMoldPath));
    viewport->navigation = kernel.CreateObject(kSceneNodeClass);
    sceneNode = kernel.CreateObject(kSceneNodeClass);
    modifier = kernel.CreateObject(kShiftClass);
    ASSERT_NE(modifier.Get(), nullptr);
    modifier->SetMold(mold);
    modifier->SetSceneNode(sceneNode);
    modifier->SetActionManager(history);
    modifier->Create();
    modifier->SetEnvironment(windowManagerGrob, viewport);
    for (u16 s = 0; s < mold->GetNumSections(); ++s) loaded.push_back(PointsOf(*mold, s));
  }
  void TearDown() override {
    if (modifier != nullptr) {
      modifier->Deactivate();
      modifier->Destroy();
    }
    modifier = nullptr;
    history->kept.clear();
    sceneNode = nullptr;
    viewport->navigation = nullptr;
    mold = nullptr;
    ShippedPipelinePanels::TearDown();
  }

  void Activate() {
    modifier->Activate();
    panel = nullptr;
    for (ULong i = 0; i < wmContainer->GetNumSubGrobs(); ++i) {
      Voxadel::IGrob* child = wmContainer->GetSubGrob(i);
      if (child->GetInstanceName() == "shiftModPanel") panel = child;
    }
    ASSERT_NE(panel, nullptr);
  }
  Voxadel::IGrob* Control(const char* name) {
    Voxadel::IGrobContainer* controls = ContainerOf(panel);
    for (ULong i = 0; i < controls->GetNumSubGrobs(); ++i) {
      if (controls->GetSubGrob(i)->GetInstanceName() == name) return controls->GetSubGrob(i);
    }
    return nullptr;
  }
  std::string Text() { return Value<std::string>(Control("shiftSliderText"), "sText"); }
  float Slider() { return Value<float>(Control("shiftSlider"), "SliderData.fValue"); }

  // The selection as the user's clicks leave it, told to the modifier as its pipeline tells it.
  void Select(const std::vector<u16>& sections) {
    Render::IRenderSystemClient* client = As<Render::IRenderSystemClient>(mold);
    Render::IRenderSystemClient* lines = nullptr;
    Math::CTransformf transform{};
    client->GetSubObject(0, lines, transform);
    auto* collection = As<Mirevo::ILineCollection>(lines);
    collection->ClearSelection();
    for (u16 s : sections) collection->SelectLine(s, true);
    modifier->OnSelectionChanged();
  }

  void SendMouse(Long type, Long x, Long y) {
    windowMouse.type = type;
    windowMouse.x = x;
    windowMouse.y = y;
    kelm->Send(windowMouse);
  }
  // The knob pressed at `fromX`, moved through each x and let go there.
  void DragKnob(Long fromX, const std::vector<Long>& throughX) {
    SendMouse(Mouse::eMouseMove, fromX, kKnobY);
    SendMouse(Mouse::eLButtonDown, fromX, kKnobY);
    for (Long x : throughX) SendMouse(Mouse::eMouseMove, x, kKnobY);
    SendMouse(Mouse::eLButtonUp, throughX.back(), kKnobY);
  }
  void Click(Long x, Long y) {
    for (Long type : {Mouse::eMouseMove, Mouse::eLButtonDown, Mouse::eLButtonUp}) SendMouse(type, x, y);
  }
  std::vector<CPoint3f> Points(u16 section) { return PointsOf(*mold, section); }
  std::vector<CPoint3f> LoadedMoved(u16 section, float units) {
    return Moved(loaded[section], mold->GetSection(section)->GetNormal(), units);
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < logger.lines.size(); ++i) {
      if (logger.types[i] == ILogger::eMsgError && logger.labels[i] == "Mirevo") errors.push_back(logger.lines[i]);
    }
    return errors;
  }

  AutoPtr<Mirevo::IMold> mold;
  AutoPtr<CNodeViewport> viewport = Make<CNodeViewport>();
  AutoPtr<Mirevo::ISceneGraphNode> sceneNode;
  AutoPtr<CTestHistory> history = Make<CTestHistory>();
  AutoPtr<Mirevo::IShiftModifier> modifier;
  Voxadel::IGrob* panel = nullptr;  // held by the modifier and the window manager
  std::vector<std::vector<CPoint3f>> loaded;
  Mouse windowMouse;
};

// ---- The panel file ----

// A panel of the left column with the GUI's behaviour and the base event processor, every control
// a direct child of it, since the built widgets tell their parent.
TEST_F(ShippedPipelinePanels, TheShiftPanelStandsInTheLeftColumnWithItsControlsAsDirectChildren) {
  AutoPtr<Voxadel::IGrob> shift = Load(kShiftPanelFile);
  ASSERT_NE(shift, nullptr);
  const CPoint3f place = Value<CPoint3f>(shift, "p3Position");
  EXPECT_GE(place.x, 0.0f);
  EXPECT_LE(place.x + Value<float>(shift, "fWidth"), 300.0f);
  EXPECT_GE(place.y, 192.0f);
  EXPECT_LE(place.y + Value<float>(shift, "fHeight"), 768.0f);
  EXPECT_TRUE(Value<bool>(shift, "LocalState.bSelectable"));
  EXPECT_NE(As<Voxadel::IBehaviorProcessor>(shift->GetConnectedObject("soEventProcessor")), nullptr);
  ICommon* base = shift->GetConnectedObject("soBaseEventProcessor");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetImplID(), kBaseEventProcessorClass);
  EXPECT_NE(base->GetInterface(Mirevo::IBaseEventProcessor::iid), nullptr);
  std::vector<std::string> names;
  for (ULong i = 0; i < ContainerOf(shift)->GetNumSubGrobs(); ++i) names.push_back(Child(shift, i)->GetInstanceName());
  EXPECT_THAT(names, ::testing::IsSupersetOf({"resetButton", "shiftSliderText", "shiftSlider"}));
  Voxadel::IGrob* slider = nullptr;
  for (ULong i = 0; i < ContainerOf(shift)->GetNumSubGrobs(); ++i) {
    if (Child(shift, i)->GetInstanceName() == "shiftSlider") slider = Child(shift, i);
  }
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(Value<float>(slider, "SliderData.fValue"), 0.5f);
  float low = -1, high = -1;
  ASSERT_TRUE(slider->GetPropertyLimits(slider->GetPropertyHandle("SliderData.fValue"), low, high));
  EXPECT_EQ(low, 0.0f);
  EXPECT_EQ(high, 1.0f);
}

// ---- Activation ----

// The panel is loaded once, on the first activation, and stands in the container only while the
// modifier is active; the working mold's node joins the view, which selects.
TEST_F(ShiftPanelTest, ActivationShowsThePanelAndTheMoldAndDeactivationTakesBothAway) {
  const ULong before = wmContainer->GetNumSubGrobs();
  Activate();
  EXPECT_EQ(wmContainer->GetNumSubGrobs(), before + 1);
  EXPECT_EQ(viewport->navigation->GetNumChildren(), 1u);
  EXPECT_EQ(viewport->navigation->GetChild(0), sceneNode.Get());
  EXPECT_EQ(viewport->mode, Mirevo::eModeSelection);
  EXPECT_EQ(Text(), "0");
  // Drawn in the left column: the slate ground, the knob in the slider's middle.
  DrawFrame();
  const Render::CFrameImage frame = ReadFrame("ShiftPanel.png");
  EXPECT_TRUE(Near(frame, 280, 290, {44, 52, 64})) << "the ground";
  EXPECT_TRUE(Near(frame, kKnobMiddleX, kKnobY, {176, 176, 176})) << "the knob";
  EXPECT_TRUE(Near(frame, 150, 320, {0, 0, 0})) << "below the panel";
  Voxadel::IGrob* first = panel;
  modifier->Deactivate();
  EXPECT_EQ(wmContainer->GetNumSubGrobs(), before);
  EXPECT_EQ(viewport->navigation->GetNumChildren(), 0u);
  EXPECT_EQ(viewport->mode, Mirevo::eModeSelection) << "left as it is";
  Activate();
  EXPECT_EQ(panel, first) << "loaded once";
}

// ---- Dragging ----

// From the middle to the right end the selected section moves 20 along its normal and the text
// reads 100; undo and redo replay the drag; a drag beyond the end moves nothing more.
TEST_F(ShiftPanelTest, DraggingTheKnobToTheEndMovesTheSelectedSectionTwentyAlongItsNormal) {
  Activate();
  Select({kSection});
  DragKnob(kKnobMiddleX, {kKnobMiddleX + 30, kKnobMiddleX + 70, kKnobEndX});
  EXPECT_EQ(Slider(), 1.0f);
  EXPECT_EQ(Text(), "100");
  EXPECT_TRUE(PointsNear(Points(kSection), LoadedMoved(kSection, 20.0f)));
  EXPECT_EQ(Points(kSection + 1), loaded[kSection + 1]);
  ASSERT_THAT(history->kept, SizeIs(1));

  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(PointsNear(Points(kSection), loaded[kSection]));
  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(PointsNear(Points(kSection), LoadedMoved(kSection, 20.0f)));

  DragKnob(kKnobEndX, {kKnobEndX + 40, kKnobEndX + 80});
  EXPECT_TRUE(PointsNear(Points(kSection), LoadedMoved(kSection, 20.0f)));
  EXPECT_EQ(Text(), "100");
}

// A mixed selection shows the mean, written by the modifier without its echo moving anything; the
// next drag adds the same step to each section.
TEST_F(ShiftPanelTest, AMixedSelectionShowsTheMeanWithoutMovingAndTheNextDragStepsEachAlike) {
  Activate();
  Select({kSection});
  DragKnob(kKnobMiddleX, {kKnobEndX});  // section 10 at 1
  Select({kSection, 3});
  EXPECT_EQ(Text(), "50");
  EXPECT_EQ(Slider(), 0.75f);
  EXPECT_TRUE(PointsNear(Points(kSection), LoadedMoved(kSection, 20.0f)));
  EXPECT_EQ(Points(3), loaded[3]);
  EXPECT_THAT(history->kept, SizeIs(1));

  // The knob now stands at three quarters: 51 to the left is a quarter of the slider.
  const Long knobX = 10 + 153 + 8;
  DragKnob(knobX, {knobX - 51});
  EXPECT_TRUE(PointsNear(Points(kSection), LoadedMoved(kSection, 10.0f)));
  EXPECT_TRUE(PointsNear(Points(3), LoadedMoved(3, -10.0f)));
  EXPECT_EQ(Text(), "0");

  Select({});
  EXPECT_EQ(Text(), "0");
  EXPECT_EQ(Slider(), 0.5f);
}

// The text is the amount in hundredths, truncated toward zero: (2v - 1) x 100 of the slider's v.
TEST_F(ShiftPanelTest, TheTextIsTheAmountInHundredthsTruncatedTowardZero) {
  Activate();
  struct Row {
    float value;
    const char* text;
  };
  const Row rows[] = {{0.7549f, "50"}, {0.2451f, "-50"}, {1.0f, "100"}, {0.0f, "-100"}, {0.5f, "0"}, {0.5049f, "0"}};
  Voxadel::IGrob* slider = Control("shiftSlider");
  for (const Row& row : rows) {
    slider->SetProperty("SliderData.fValue", row.value);  // the slider tells its panel "SliderMove"
    EXPECT_EQ(Text(), row.text) << row.value;
  }
}

// ---- Reset ----

TEST_F(ShiftPanelTest, ResetBringsTheSelectionBackToZeroInOneUndoEntry) {
  Activate();
  Select({kSection});
  DragKnob(kKnobMiddleX, {kKnobEndX});
  Click(kResetX, kResetY);
  EXPECT_TRUE(PointsNear(Points(kSection), loaded[kSection]));
  EXPECT_EQ(Text(), "0");
  EXPECT_EQ(Slider(), 0.5f);
  ASSERT_THAT(history->kept, SizeIs(2));
  Click(kResetX, kResetY);
  EXPECT_THAT(history->kept, SizeIs(2)) << "nothing left to reset";
  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(PointsNear(Points(kSection), LoadedMoved(kSection, 20.0f)));
}

// ---- Failures ----

// While the panel is disabled its messages are dropped.
TEST_F(ShiftPanelTest, ADisabledPanelsMessagesAreDropped) {
  Activate();
  Select({kSection});
  panel->SetProperty("LocalState.bDisabled", true);
  panel->Invoke("StartMoveMsg", 0);
  Control("shiftSlider")->SetProperty("SliderData.fValue", 1.0f);
  panel->Invoke("EndMoveMsg", 0);
  EXPECT_EQ(Points(kSection), loaded[kSection]);
  EXPECT_EQ(Text(), "0");
  EXPECT_THAT(history->kept, SizeIs(0));
}

// A failure inside one message is logged and ends that message only.
TEST_F(ShiftPanelTest, AFailureInsideAMessageIsLoggedAndEndsThatMessageOnly) {
  Activate();
  Select({kSection});
  Voxadel::IGrob* slider = Control("shiftSlider");
  // The value read as a float no longer is one.
  slider->RemoveProperty("SliderData.fValue");
  slider->AddProperty("SliderData.fValue", "", "broken", 16, 0);
  EXPECT_EQ(ErrorOf([&] { panel->Invoke("SliderMove", static_cast<Long>(slider->GetInstanceID())); }), "<no error>");
  EXPECT_THAT(Errors(), ::testing::Contains(HasSubstr("\"SliderMove\"")));
  EXPECT_EQ(Points(kSection), loaded[kSection]);
  Click(kResetX, kResetY);  // the next message runs
  EXPECT_THAT(history->kept, SizeIs(0));
}

}  // namespace
