/*
 * Builds the setting for tests that edit mold sections through the GUI: a small mold on disk, a
 * pipeline holding one modifier, and a viewport to click in. Setup runs from the window manager
 * through the tools kernel to the pipeline, and ends by recording the points of the mold's
 * sections. Tests then activate the modifier, select sections and send mouse messages, whose
 * pixels are worked out by projecting mold points through the edit viewport's camera. Teardown
 * must also cope with a setup that stopped halfway.
 */
#include "EditSectionFixture.h"

#include <cmath>
#include <filesystem>

#include "ClampedCast.h"
#include "GarmentPluginsFolder.h"
#include "Math/PointOps.h"
#include "MoldFiles.h"
#include "Mirevo/ViewportCamera.h"
#include "Voxadel/IGrobContainer.h"

namespace EditSectionTesting {

namespace {

constexpr ULong kPipelineClass = 74494;
constexpr ULong kSceneNodeClass = 692383;
constexpr const char* kActionManagerKey = "Mirevo.ActionManager";
using Mouse = Kelm::CMouseMsgNotificationInfo;

// The tolerance applies to each axis separately and includes its limit; a NaN coordinate is never
// near anything.
bool Near(const CPoint3f& a, const CPoint3f& b, float tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

}  // namespace

::testing::AssertionResult PointsNear(const Points& actual, const Points& expected, float tolerance) {
  // Sizes are compared first because the loop below indexes the expected points by the actual
  // ones' positions.
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << actual.size() << " points, wanted " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (Near(actual[i], expected[i], tolerance)) continue;
    const CPoint3f& a = actual[i];
    const CPoint3f& e = expected[i];
    return ::testing::AssertionFailure() << "point " << i << " is (" << a.x << ", " << a.y << ", " << a.z << "), wanted ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
  }
  return ::testing::AssertionSuccess();
}

// The result is as long as the first list: with three points and two offsets the third point stays
// unmoved, and surplus offsets are ignored.
Points Plus(const Points& points, const Points& offsets) {
  Points sum = points;
  for (std::size_t i = 0; i < sum.size() && i < offsets.size(); ++i) sum[i] += offsets[i];
  return sum;
}

Points Minus(const Points& a, const Points& b) {
  Points difference = a;
  for (std::size_t i = 0; i < difference.size() && i < b.size(); ++i) difference[i] -= b[i];
  return difference;
}

void EditSectionTest::SetUp() {
  WindowManagerTest::SetUp();
  // A fatal assertion in the base setup returns from that function only, so it has to be checked
  // for here.
  if (HasFatalFailure()) return;
  GarmentTesting::RegisterGarmentPlugins(kernel, root);
  MountWritable();
  LoadWindowManager();
  if (HasFatalFailure()) return;
  Config().AddPropertyObject(kActionManagerKey, history->GetInterface(ICommon::iid));
  PrepareTools();
  manager->LoadInstance(toolsKernelGrob, manager->GetDefaultParent(), ToolsKernelFile(), "ToolsKernel", 0);
  toolsKernel = As<Mirevo::IToolsKernel>(toolsKernelGrob);
  ASSERT_NE(toolsKernel, nullptr);

  pipeline = kernel.CreateObject(kPipelineClass);
  ASSERT_NE(pipeline.Get(), nullptr);
  ASSERT_TRUE(pipeline->SetMold(MoldPath().c_str()));
  modifier = kernel.CreateObject(kEditSectionClass);
  ASSERT_NE(modifier.Get(), nullptr);
  pipeline->AddModifier(modifier);
  // The navigation node is in place before the pipeline is handed the viewport.
  viewport->navigation = kernel.CreateObject(kSceneNodeClass);
  pipeline->SetEnvironment(windowManagerGrob, viewport);
  // Taken before any edit, so index s holds section s as it was loaded.
  for (u16 s = 0; s < Mold().GetNumSections(); ++s) loaded.push_back(PointsOf(s));
}

std::string EditSectionTest::MoldPath() {
  std::filesystem::create_directories(std::filesystem::path(Data()) / "Molds/Edit");
  // The files go under the data folder, while the returned path is relative to it. An ASSERT
  // cannot be used in a function that returns a value; the caller's check on SetMold stops the
  // setup instead.
  EXPECT_TRUE(MoldFiles::WriteMoldFolder(Data() + "/" + kSmallTorso, MoldFiles::MakeTorsoMold({4, 4, 2, 3})));
  return kSmallTorso;
}

// The history goes first (its actions point at the modifier), then the pipeline with its modifier,
// then the tools and the GUI they hold on to.
void EditSectionTest::TearDown() {
  history->kept.clear();
  if (pipeline != nullptr) pipeline->DeactivateCurrent();
  modifier = nullptr;
  pipeline = nullptr;
  if (Config().ExistProperty(kActionManagerKey)) Config().RemoveProperty(kActionManagerKey);
  viewport->navigation = nullptr;
  toolsKernel = nullptr;
  // Clearing the pointer alone would leave the grob listed in the parent it was loaded into.
  if (toolsKernelGrob != nullptr && toolsKernelGrob->GetParent() != nullptr) {
    toolsKernelGrob->GetParent()->RemoveSubGrob(toolsKernelGrob);
  }
  toolsKernelGrob = nullptr;
  WindowManagerTest::TearDown();
}

Mirevo::ISectionEditionTool* EditSectionTest::Tool() {
  return As<Mirevo::ISectionEditionTool>(toolsKernel->GetToolName("MoldToolsFactory", "MoldTools", "3DSectionEditionTool"));
}

void EditSectionTest::Activate() { pipeline->SetActiveModifier(modifier); }

void EditSectionTest::Select(std::initializer_list<u16> sections) {
  // The mold's selection is changed directly, so the modifier is told of it by hand.
  GarmentPrograms::SelectSections(Mold(), sections);
  modifier->OnSelectionChanged();
}

// ---- The edit viewport ----

Pixel EditSectionTest::PixelOf(const CPoint3f& world) {
  Voxadel::IGrob* panel = Modifier().ViewportPanelGrob();
  Voxadel::IGrob* view = Child(panel, 1);
  const CPoint3f corner = Value<CPoint3f>(panel, "p3Position") + Value<CPoint3f>(view, "p3Position");
  const float width = Value<float>(view, "ControlSize.fHScale");
  const float height = Value<float>(view, "ControlSize.fVScale");
  Math::CPoint2f screen;
  EditViewport().GetCamera()->GetProjectedPoint(world, screen);
  // The projection runs from -1 to 1 with y upwards, whereas pixels count downwards, hence the
  // flipped y. With the corner at (10, 20) and a 200 by 100 view, a projected (0.5, 0.5) gives
  // pixel (160, 45).
  return {ClampedCast<Long>(std::round(corner.x + (screen.x + 1.0f) * 0.5f * width)),
          ClampedCast<Long>(std::round(corner.y + (1.0f - screen.y) * 0.5f * height))};
}

void EditSectionTest::SendMouse(Long type, Pixel at) {
  mouse.type = type;
  mouse.x = at.x;
  mouse.y = at.y;
  kelm->Send(mouse);
}

void EditSectionTest::DragPoint(u16 section, u16 point, Pixel by) {
  // The start pixel is computed once, before the press, since the point may move during the drag.
  // Both later moves are measured from it, so the small first one adds nothing to the total.
  const Pixel from = PixelOf(PointOf(section, point));
  const Pixel to{from.x + by.x, from.y + by.y};
  SendMouse(Mouse::eMouseMove, from);
  SendMouse(Mouse::eLButtonDown, from);
  SendMouse(Mouse::eMouseMove, {from.x + 3, from.y + 2});  // only lowers the drag threshold
  SendMouse(Mouse::eMouseMove, to);
  SendMouse(Mouse::eLButtonUp, to);
}

void EditSectionTest::ClickPoint(u16 section, u16 point) {
  const Pixel at = PixelOf(PointOf(section, point));
  // All three messages share one pixel, so no movement falls between press and release.
  for (Long type : {Mouse::eMouseMove, Mouse::eLButtonDown, Mouse::eLButtonUp}) SendMouse(type, at);
}

void EditSectionTest::PanelMessage(const char* message, const char* control) {
  Voxadel::IGrob* panel = Modifier().PanelGrob();
  Voxadel::IGrobContainer* controls = ContainerOf(panel);
  for (ULong i = 0; controls != nullptr && i < controls->GetNumSubGrobs(); ++i) {
    Voxadel::IGrob* child = controls->GetSubGrob(i);
    // The message carries the control's instance id, and the first control of that name ends the
    // search; reaching the end fails the test.
    if (child->GetInstanceName() == control) return panel->Invoke(message, static_cast<Long>(child->GetInstanceID()));
  }
  ADD_FAILURE() << "no control " << control;
}

std::vector<std::string> EditSectionTest::Errors() const {
  std::vector<std::string> errors;
  for (std::size_t i = 0; i < logger.lines.size(); ++i) {
    // The logger's three lists are read in parallel, so entry i of each must belong to the same
    // message.
    if (logger.types[i] == ILogger::eMsgError && logger.labels[i] == "Mirevo") errors.push_back(logger.lines[i]);
  }
  return errors;
}

}  // namespace EditSectionTesting
