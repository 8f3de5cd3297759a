#pragma once
// The edit-section modifier as the program works it: the shipped window manager (the GUI's
// fixtures, the shipped data and the run tree mounted, the render system off screen) with the
// viewport library and this plug-in registered from a folder of their own; the shipped tools kernel
// with its real section edition tool; a mold pipeline over a mold (the small torso, written into
// the test's folder, unless a test names another) holding the modifier, its panels in the window
// manager, an undo history of the test's own. Drags are the window's mouse messages on the edit
// viewport, which the GUI turns into the viewport's slots, the mold tools' factory into the tool's
// mouse, and the tool into "BeginUpdate", "Update" and "FinishUpdate".
#include <gmock/gmock.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Kelm/KelmNotifications.h"
#include "Mirevo/IMoldPipeline.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ISectionEditionTool.h"
#include "Mirevo/IToolsKernel.h"
#include "ModifierDriving.h"
#include "SceneGraphFixtures.h"
#include "ShiftTestSupport.h"
#include "WindowManagerFixtures.h"
#include "editsection/EditSectionModifier.h"

namespace EditSectionTesting {

using namespace WexelTesting;
using Math::CPoint3f;
using Points = std::vector<CPoint3f>;
using ShiftTesting::CTestHistory;
using u16 = std::uint16_t;

constexpr ULong kEditSectionClass = 807221;
constexpr const char* kShippedToolsKernel = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";
constexpr const char* kSmallTorso = "Molds/Edit/Small";
// Four torso rings of four points (sections 0 to 3, 40 apart in y, radius 30), two rings of three
// points for each arm (4 and 5, 6 and 7).
constexpr u16 kTorsoSections = 4;

struct Pixel {
  Long x, y;
};

::testing::AssertionResult PointsNear(const Points& actual, const Points& expected, float tolerance = 1e-4f);
Points Plus(const Points& points, const Points& offsets);
Points Minus(const Points& a, const Points& b);

// The main view: it holds the navigation node the modifier hangs the mold under.
class CMainViewport : public SceneGraphTesting::CRecordingViewport {
public:
  Mirevo::ISceneGraphNode* GetNavigationNode() override { return navigation; }
  void SetViewportMode(Mirevo::ViewportMode set) override { mode = set; }
  Mirevo::ViewportMode GetViewportMode() override { return mode; }

  AutoPtr<Mirevo::ISceneGraphNode> navigation;
  Mirevo::ViewportMode mode = Mirevo::eModeNone;
};

class EditSectionTest : public WindowManagerTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // The tools kernel grob file loaded, as the root process loads it, and what it needs first.
  virtual const char* ToolsKernelFile() const { return kShippedToolsKernel; }
  virtual void PrepareTools() {}
  // The mold the pipeline loads; the small torso is written first.
  virtual std::string MoldPath();

  Mirevo::CEditSectionModifier& Modifier() { return *static_cast<Mirevo::CEditSectionModifier*>(modifier.Get()); }
  Mirevo::IMold& Mold() { return *pipeline->GetMold(); }
  const Mirevo::SectionEdits& Edits() { return Modifier().Edits(); }
  Mirevo::ISectionEditionTool* Tool();
  Mirevo::IViewport& EditViewport() { return *Modifier().EditViewport(); }

  // The modifier made the pipeline's active one, as the user picks it.
  void Activate();
  // The mold's selection as clicks leave it, told to the modifier as its pipeline tells it.
  void Select(std::initializer_list<u16> sections);

  // ---- The edit viewport, as the user meets it ----
  // Where the window shows a world point of the edit viewport.
  Pixel PixelOf(const CPoint3f& world);
  // A drag of the section's point by `by` pixels: a press on it, a small first move, the move by
  // `by`, the release.
  void DragPoint(u16 section, u16 point, Pixel by);
  void ClickPoint(u16 section, u16 point);
  void SendMouse(Long type, Pixel at);
  // A message of the panel, sent by the control of that name as its widget sends it.
  void PanelMessage(const char* message, const char* control);

  Points PointsOf(u16 section) { return ShiftTesting::PointsOf(Mold(), section); }
  CPoint3f PointOf(u16 section, u16 point) { return PointsOf(section)[point]; }
  std::vector<std::string> Errors() const;

  AutoPtr<Voxadel::IGrob> toolsKernelGrob;
  Mirevo::IToolsKernel* toolsKernel = nullptr;
  AutoPtr<CTestHistory> history = Make<CTestHistory>();
  AutoPtr<CMainViewport> viewport = Make<CMainViewport>();
  AutoPtr<Mirevo::IMoldPipeline> pipeline;
  AutoPtr<Mirevo::IMoldModifier> modifier;
  std::vector<Points> loaded;  // every section as the mold was loaded
  Kelm::CMouseMsgNotificationInfo mouse;
};

}  // namespace EditSectionTesting
