// The edit-section modifier's shipped panels under the GUI's window manager: the three panels stacked
// in the left column, the edit viewport a GUI viewport of the panel's, the section tool's panel in
// its container; the generated torso's section 6 shown alone in the edit viewport, seen along its
// normal, drawn and dragged through the window; and a tool without one of its three slots.
#include <cmath>

#include "EditSectionFixture.h"
#include "Math/PointOps.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IMoldTool.h"
#include "Mirevo/ITool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/ViewportCamera.h"
#include "SingleToolKernel.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/IGrobContainer.h"

namespace EditSectionTesting {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

constexpr ULong kBaseEventProcessorClass = 808045;
constexpr ULong kViewportContainerClass = 276520;
constexpr ULong kViewportContainerProcessorClass = 32197;
constexpr ULong kViewportEventProcessorClass = 528870;
constexpr ULong kLimitedMoveClass = 758820;
using Mouse = Kelm::CMouseMsgNotificationInfo;

// The reset button's centre on the screen.
constexpr Pixel kResetButton{194 + 48, 192 + 10 + 15};
// The clear colour (0.4, 0.4, 0.6) in bytes.
constexpr PixelRgb kEditClear{102, 102, 153};

struct Area {
  float left, top, right, bottom;
};

Area AreaOf(Voxadel::IGrob* panel) {
  const CPoint3f at = Value<CPoint3f>(panel, "p3Position");
  return {at.x, at.y, at.x + Value<float>(panel, "fWidth"), at.y + Value<float>(panel, "fHeight")};
}

ULong BehaviourOf(Voxadel::IGrob* grob, const char* name) {
  ICommon* behaviour = grob->GetConnectedObject(name);
  return behaviour != nullptr ? behaviour->GetImplID() : 0;
}

// Whether any grob below holds a behaviour that drags its panel.
bool HasDragHandle(Voxadel::IGrob* grob) {
  if (BehaviourOf(grob, "soEventProcessor") == kLimitedMoveClass) return true;
  Voxadel::IGrobContainer* children = ContainerOf(grob);
  for (ULong i = 0; children != nullptr && i < children->GetNumSubGrobs(); ++i) {
    if (HasDragHandle(children->GetSubGrob(i))) return true;
  }
  return false;
}

// ---- The panel files ----

// The panel, the edit viewport's panel and the tool's container stand one under the other in the
// left column (x 0 to 300, y 192 to 768), each with the widget base, none with a drag handle. The
// panel's reset button is its own child and the base event processor takes the modifier; the edit
// viewport is the first child of the viewport panel's sub-grob 1, a GUI viewport container; the
// container holds the tool's 220 x 150 panel once a section is selected.
TEST_F(EditSectionTest, TheThreePanelsStandInTheLeftColumnAndHoldTheEditViewportAndTheToolsPanel) {
  Activate();
  Voxadel::IGrob* panels[] = {Modifier().PanelGrob(), Modifier().ViewportPanelGrob(), Modifier().ToolContainerGrob()};
  float top = 192.0f;
  for (Voxadel::IGrob* panel : panels) {
    SCOPED_TRACE(panel->GetInstanceName());
    const Area area = AreaOf(panel);
    EXPECT_EQ(area.left, 0.0f);
    EXPECT_EQ(area.right, 300.0f);
    EXPECT_EQ(area.top, top);
    top = area.bottom;
    EXPECT_NE(panel->GetConnectedObject("soEventProcessor"), nullptr);
    EXPECT_FALSE(HasDragHandle(panel));
  }
  EXPECT_EQ(top, 768.0f);

  EXPECT_EQ(BehaviourOf(Modifier().PanelGrob(), "soBaseEventProcessor"), kBaseEventProcessorClass);
  std::vector<std::string> names;
  for (ULong i = 0; i < ContainerOf(Modifier().PanelGrob())->GetNumSubGrobs(); ++i) {
    names.push_back(Child(Modifier().PanelGrob(), i)->GetInstanceName());
  }
  EXPECT_THAT(names, ::testing::Contains("resetButton"));

  Voxadel::IGrob* container = Child(Modifier().ViewportPanelGrob(), 1);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetImplID(), kViewportContainerClass);
  EXPECT_EQ(BehaviourOf(container, "soEventProcessor"), kViewportContainerProcessorClass);
  Voxadel::IGrob* view = Child(container, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(As<Mirevo::IViewport>(view), &EditViewport());
  EXPECT_EQ(BehaviourOf(view, "soEventProcessor"), kViewportEventProcessorClass);

  Select({1});
  Voxadel::IGrob* toolPanel = Child(Modifier().ToolContainerGrob(), 0);
  ASSERT_NE(toolPanel, nullptr);
  EXPECT_EQ(toolPanel->GetInstanceName(), "EditSectionTool");
  const Area tools = AreaOf(Modifier().ToolContainerGrob());
  EXPECT_GE(tools.right - tools.left, Value<float>(toolPanel, "fWidth"));
  EXPECT_GE(tools.bottom - tools.top, Value<float>(toolPanel, "fHeight"));
  EXPECT_EQ(Value<float>(toolPanel, "fWidth"), 220.0f);
  EXPECT_EQ(Value<float>(toolPanel, "fHeight"), 150.0f);
}

// ---- The generated torso ----

class EditSectionOnTheTorso : public EditSectionTest {
protected:
  std::string MoldPath() override { return "Dat/Molds/Torso/Torso"; }
};

constexpr u16 kTorsoSection = 6;

// Section 6 alone in the edit viewport, the camera on its normal (0, 1, 0) looking back at it with
// up (0, 0, 1); drawn, the view's corners show its clear colour and the section's point 0 the
// curve; a drag of that point through the window moves it alone, undo puts it back and redo moves
// it again; the reset button takes the drag away.
TEST_F(EditSectionOnTheTorso, SectionSixIsShownAloneAlongItsNormalDrawnAndDragged) {
  Activate();
  Select({kTorsoSection});
  Mirevo::ISceneGraphNode* root = EditViewport().GetSceneRoot();
  ASSERT_EQ(root->GetNumChildren(), 1u);
  EXPECT_EQ(root->GetChild(0), Modifier().OwnSceneNode());

  AutoPtr<Mirevo::ISection> section = Mold().GetSection(kTorsoSection);
  ASSERT_EQ(section->GetNormal(), (CPoint3f{0, 1, 0}));
  CPoint3f low = loaded[kTorsoSection][0], high = low;
  for (const CPoint3f& p : loaded[kTorsoSection]) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  const CPoint3f centre = (low + high) * 0.5f;
  Mirevo::CViewportCamera& camera = *EditViewport().GetCamera();
  const CPoint3f eye = camera.GetPosition();
  EXPECT_NEAR(eye.x, centre.x, 1e-3f);
  EXPECT_NEAR(eye.z, centre.z, 1e-3f);
  EXPECT_GT(eye.y, centre.y) << "on the normal's side";
  const CPoint3f view = camera.GetView();
  const CPoint3f up = camera.GetUp();
  EXPECT_NEAR(view.y, -1.0f, 1e-5f);
  EXPECT_NEAR(up.z, 1.0f, 1e-5f);

  DrawFrame();
  const Render::CFrameImage frame = ReadFrame("EditSectionViewport.png");
  for (auto [x, y] : {std::pair{10, 268}, std::pair{289, 268}, std::pair{10, 547}, std::pair{289, 547}}) {
    EXPECT_TRUE(Near(frame, x, y, kEditClear)) << "a corner of the view";
  }
  // Point 0 wears the tool's green point over the white line.
  const Pixel first = PixelOf(loaded[kTorsoSection][0]);
  const std::uint8_t* shown = frame.Pixel(first.x, first.y);
  EXPECT_LT(shown[0], 100);
  EXPECT_GT(shown[1], 200);
  EXPECT_LT(shown[2], 100);

  DragPoint(kTorsoSection, 0, {0, -20});
  const Points moved = PointsOf(kTorsoSection);
  EXPECT_GT(moved[0].z - loaded[kTorsoSection][0].z, 1.0f);
  for (std::size_t j = 1; j < moved.size(); ++j) EXPECT_EQ(moved[j], loaded[kTorsoSection][j]) << "point " << j;
  ASSERT_THAT(history->kept, SizeIs(1));
  ASSERT_TRUE(history->Undo());
  EXPECT_TRUE(PointsNear(PointsOf(kTorsoSection), loaded[kTorsoSection]));
  ASSERT_TRUE(history->Redo());
  EXPECT_TRUE(PointsNear(PointsOf(kTorsoSection), moved));

  // The reset button, clicked through the window.
  for (Long type : {Mouse::eMouseMove, Mouse::eLButtonDown, Mouse::eLButtonUp}) SendMouse(type, kResetButton);
  EXPECT_TRUE(PointsNear(PointsOf(kTorsoSection), loaded[kTorsoSection]));
  EXPECT_THAT(history->kept, SizeIs(2));
}

}  // namespace
}  // namespace EditSectionTesting

namespace EditSectionTesting {
namespace {

// ---- A tool without its slots ----

// A section tool of the tests' own that lacks the one of the three slots the test names.
class CToolLackingASlot : public CObject<Voxadel::CBaseGrob, Mirevo::IMoldTool, Mirevo::IToolAction> {
public:
  static constexpr ULong implID = 8072210;
  static constexpr const char* category = "MoldTools";
  static constexpr const char* className = "Testing::CToolLackingASlot";
  static inline std::string missing;

  CToolLackingASlot() {
    for (const char* slot : {"FinishUpdate", "BeginUpdate", "Update"}) {
      if (missing != slot) CreateNotifySlot(slot);
    }
  }
  const char* GetName() override { return "CToolLackingASlot"; }
  ULong GetImplID() override { return implID; }
  ICommon* GetInterface(Long id) override {
    if (id == Mirevo::ITool::iid) return static_cast<Mirevo::IMoldTool*>(this);
    return CObject::GetInterface(id);
  }

  const char* GetToolID() override { return "MoldTools"; }
  const char* GetToolName() override { return "3DSectionEditionTool"; }
  void InitializeTool(Mirevo::IToolsFactory*) override {}
  void FinalizeTool() override {}
  Voxadel::IGrobContainer* GetGUIPanel() override { return nullptr; }
  void SetGUIPanel(Voxadel::IGrobContainer*) override {}
  Long GetToolOrder() override { return 0; }
  void GetConfigParameter(Long& parameter) override { parameter = 0; }
  void ActivateTool() override {}
  void SetMold(Mirevo::IMold*) override {}
  void SetCoordRefPlane(const CPoint3f&, const CPoint3f&, const CPoint3f&) override {}
  void GetCoordRefPlane(CPoint3f&, CPoint3f&, CPoint3f&) override {}
  void UpdateTool() override {}
  void OnMouseDown(CNotificationInfo*) override {}
  void OnMouseMove(CNotificationInfo*) override {}
  void OnMouseUp(CNotificationInfo*) override {}
  void OnReset(CNotificationInfo*) override {}
  void SetMode(Mirevo::ToolEditionMode) override {}
};

struct MissingSlot {
  const char* slot;
  const char* error;
  const char* source;
};

// A tools kernel whose mold tools factory holds only that tool.
class EditSectionWithToolLackingASlot : public EditSectionTest, public ::testing::WithParamInterface<MissingSlot> {
protected:
  void PrepareTools() override {
    CToolLackingASlot::missing = GetParam().slot;
    Core::RegisterClass<CToolLackingASlot>(kernel);
    GarmentTesting::WriteSingleToolKernel([this](const std::string& path, const std::string& text) { Write(path, text); },
                                          "Dat/LackingTools", "MoldToolsFactory", "Testing::CToolLackingASlot");
  }
  const char* ToolsKernelFile() const override { return "Dat/LackingTools/Kernel.Grob.qxx"; }
};

// The error goes through the error path, named after the modifier's source and line, and is not
// taken for a user's failure.
TEST_P(EditSectionWithToolLackingASlot, ShowingASectionToTheToolIsADataError) {
  Activate();
  EXPECT_EQ(ErrorOf([&] { Select({1}); }), GetParam().error);
  EXPECT_THAT(logger.lines, ::testing::Contains(HasSubstr(GetParam().source)));
}

INSTANTIATE_TEST_SUITE_P(
    Slots, EditSectionWithToolLackingASlot,
    ::testing::Values(MissingSlot{"FinishUpdate", "CEditSectionModifier can't get the FinishUpdate slot in active tool.",
                                  "File: EditSectionModifier, Line: 1229"},
                      MissingSlot{"BeginUpdate", "CEditSectionModifier can't get the BeginUpdate slot in active tool.",
                                  "File: EditSectionModifier, Line: 1235"},
                      MissingSlot{"Update", "CEditSectionModifier can't get the Update slot in active tool.",
                                  "File: EditSectionModifier, Line: 1241"}),
    [](const auto& info) { return std::string(info.param.slot); });

}  // namespace
}  // namespace EditSectionTesting
