// The mold tool base and the node tool base, with the move node tool. The mold tool base is seen
// through a minimal derived tool; both bases take the place of a real polyline in a scene node, as
// the garment plug-in's mold and nodes will have them.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "Mirevo/I3DCurve.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IMoldTool.h"
#include "Mirevo/MoldTool.h"
#include "Voxadel/IBoxHull.h"
#include "grob/ViewportFixture.h"
#include "mold/TestMold.h"
#include "scenegraph/SceneGraphNode.h"
#include "tools/InterfaceOf.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint3f;
using Mirevo::As;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr ULong kPolylineClass = 32074;

// The least a mold tool must add to the base: its names, its box and no sub-objects. It counts the
// box updates and edition-object builds the base asks for.
class CMinimalMoldTool : public Mirevo::CMoldTool {
public:
  const char* GetName() override { return "CMinimalMoldTool"; }
  const char* GetToolName() override { return "MinimalMoldTool"; }
  Long GetToolOrder() override { return 0; }
  void UpdateBoundingBox() override { ++boxUpdates; }
  void BuildEditionObject() override { ++editionObjectBuilds; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, IRenderSystemClient*&, CTransformf&) override {}

  using CMoldTool::UseHullOf;
  void ReportOnEverySlot() {
    for (ToolSlot slot : {eBeginUpdate, eUpdate, eFinishUpdate}) SendOnSlot(slot, nullptr);
  }
  const Mirevo::CCoordRefPlaneProperties& Plane() const { return m_plane; }

  int boxUpdates = 0;
  int editionObjectBuilds = 0;
};

ICommon* Common(Mirevo::CMoldTool* tool) { return static_cast<Mirevo::IMoldTool*>(tool); }

// Every notification of the named slots of a notifier, by slot name.
class CSlotLog : public Core::CBaseNotifyListener {
public:
  CSlotLog(ICommon* object, std::initializer_list<const char*> slots) : m_slots(slots.begin(), slots.end()) {
    auto* notifier = As<Core::INotifier>(object);
    for (const char* slot : slots) notifier->AddListener(slot, this, Core::INotifier::eDefaultPriority);
  }
  const char* GetName() override { return "SlotLog"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo*) override {
    for (const std::string& slot : m_slots)
      if (key == FastString(slot.c_str())) lines.push_back(slot);
    return eContinue;
  }
  std::vector<std::string> lines;

private:
  std::vector<std::string> m_slots;
};

class ToolBases : public ViewportFixture {
protected:
  void TearDown() override {
    nodes.clear();
    curves.clear();
    molds.clear();
    ViewportFixture::TearDown();
  }

  // A closed polyline standing as the content of a scene node of its own.
  AutoPtr<Mirevo::I3DCurve> CurveInNode() {
    AutoPtr<Mirevo::I3DCurve> curve(kernel.CreateObject(kPolylineClass));
    EXPECT_NE(curve.Get(), nullptr);
    for (const CPoint3f& point : {CPoint3f{0, 0, 0}, CPoint3f{1, 0, 0}, CPoint3f{1, 1, 0}}) curve->AddPoint(point);
    curve->Update();
    AutoPtr<Mirevo::ISceneGraphNode> node = recording::Made<Mirevo::CSceneGraphNode>();
    node->SetContent(As<Render::IRenderSystemClient>(curve));
    nodes.push_back(node);
    curves.push_back(curve);
    return curve;
  }
  static Mirevo::ISceneGraphNode* NodeOf(Mirevo::I3DCurve* curve) { return As<Mirevo::INodeContent>(curve)->GetOwnerNode(); }
  static ICommon* ContentOf(Mirevo::ISceneGraphNode* node) { return node->GetContent(); }

  // A mold of one section whose render client is a curve standing in a node.
  AutoPtr<CTestMold> MoldInNode() {
    AutoPtr<CTestMold> mold = recording::Made<CTestMold>();
    const std::vector<CPoint3f> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mold->AddSection(recording::Made<CTestSection>(kernel, points));
    mold->renderClient = As<Render::IRenderSystemClient>(CurveInNode());
    molds.push_back(mold);
    return mold;
  }
  AutoPtr<CMinimalMoldTool> MoldTool(bool init = true) {
    AutoPtr<CMinimalMoldTool> tool = recording::Made<CMinimalMoldTool>();
    if (init) tool->Init();
    return tool;
  }
  // Who holds references besides the caller's: the count after taking one and giving it back.
  static Long References(ICommon* object) {
    object->AddReference();
    return object->Release();
  }

  std::vector<AutoPtr<Mirevo::ISceneGraphNode>> nodes;
  std::vector<AutoPtr<Mirevo::I3DCurve>> curves;
  std::vector<AutoPtr<CTestMold>> molds;
};

// ================================================================================================
// The mold tool base

TEST_F(ToolBases, AMoldToolAnswersItsInterfacesWithOneToolSubObject) {
  AutoPtr<CMinimalMoldTool> tool = MoldTool();
  auto* moldTool = As<Mirevo::IMoldTool>(Common(tool));
  ASSERT_NE(moldTool, nullptr);
  EXPECT_EQ(static_cast<ICommon*>(As<Mirevo::ITool>(Common(tool))), static_cast<ICommon*>(moldTool));
  EXPECT_STREQ(moldTool->GetToolID(), "MoldTools");
  Long parameter = 7;
  moldTool->GetConfigParameter(parameter);
  EXPECT_EQ(parameter, 0);
  for (Long id : {Mirevo::IToolAction::iid, Render::IRenderSystemClient::iid, Mirevo::INodeContent::iid,
                  Voxadel::IPhysicController::iid, Core::INotifier::iid, Voxadel::IGrob::iid})
    EXPECT_NE(tool->GetInterface(id), nullptr) << id;
  EXPECT_EQ(tool->GetBoundingBox().min, (CPoint3f{0, 0, 0}));
  EXPECT_EQ(tool->GetBoundingBox().max, (CPoint3f{0, 0, 0}));
  EXPECT_EQ(tool->GetMode(), Mirevo::eToolModeInitial);
  // The panel is kept with a reference.
  AutoPtr<Voxadel::IGrob> panel = kernel.CreateObject("Voxadel::CBaseGrobContainerVector");
  auto* container = As<Voxadel::IGrobContainer>(panel.Get());
  const Long before = References(container);
  moldTool->SetGUIPanel(container);
  EXPECT_EQ(moldTool->GetGUIPanel(), container);
  EXPECT_EQ(References(container), before + 1);
  moldTool->SetGUIPanel(nullptr);
  EXPECT_EQ(moldTool->GetGUIPanel(), nullptr);
}

// Init names the grob after its class and adds the plane; SetCoordRefPlane writes the properties,
// GetCoordRefPlane reads them, and a property set from outside reaches the copies through "SetProp".
TEST_F(ToolBases, AMoldToolKeepsItsPlaneInItsGrobProperties) {
  AutoPtr<CMinimalMoldTool> bare = MoldTool(false);
  CPoint3f centre{9, 9, 9}, side{9, 9, 9}, up{9, 9, 9};
  bare->SetCoordRefPlane({1, 2, 3}, {1, 0, 0}, {0, 1, 0});  // before Init: nothing to write
  bare->GetCoordRefPlane(centre, side, up);
  EXPECT_EQ(centre, (CPoint3f{0, 0, 0}));

  AutoPtr<CMinimalMoldTool> tool = MoldTool();
  auto* grob = As<Voxadel::IGrob>(Common(tool));
  EXPECT_EQ(grob->GetInstanceName(), "CMinimalMoldTool");
  tool->SetCoordRefPlane({1, 2, 3}, {0, 0, 1}, {0, 1, 0});
  CPoint3f read;
  grob->GetProperty("Data.p3fSideVector", read);
  EXPECT_EQ(read, (CPoint3f{0, 0, 1}));
  tool->GetCoordRefPlane(centre, side, up);
  EXPECT_EQ(centre, (CPoint3f{1, 2, 3}));
  EXPECT_EQ(side, (CPoint3f{0, 0, 1}));
  EXPECT_EQ(up, (CPoint3f{0, 1, 0}));
  EXPECT_EQ(tool->Plane().centre, (CPoint3f{1, 2, 3}));
  grob->SetProperty("Data.p3fUpVector", CPoint3f{0, -1, 0});
  EXPECT_EQ(tool->Plane().up, (CPoint3f{0, -1, 0}));
}

// ActivateTool puts the tool in the place of the mold's render client; SetMold lets go of the
// displaced content and of the node; without a mold, activation and UpdateTool do nothing.
TEST_F(ToolBases, AMoldToolStandsInForTheMoldInItsNode) {
  AutoPtr<CMinimalMoldTool> tool = MoldTool();
  AutoPtr<CTestMold> mold = MoldInNode();
  Mirevo::I3DCurve* curve = curves.back();
  Mirevo::ISceneGraphNode* node = NodeOf(curve);

  tool->ActivateTool();
  tool->UpdateTool();
  EXPECT_EQ(ContentOf(node), static_cast<ICommon*>(As<Render::IRenderSystemClient>(curve)));
  EXPECT_EQ(tool->GetOwnerNode(), nullptr);

  tool->SetMold(mold);
  EXPECT_EQ(tool->GetMold(), mold.Get());
  EXPECT_EQ(tool->editionObjectBuilds, 1);
  EXPECT_EQ(tool->boxUpdates, 1);
  tool->ActivateTool();
  EXPECT_EQ(ContentOf(node), static_cast<ICommon*>(As<Render::IRenderSystemClient>(Common(tool))));
  EXPECT_EQ(tool->GetOwnerNode(), node);
  tool->UpdateTool();
  EXPECT_THAT(mold->dirtyCalls, ElementsAre(true));

  // RestoreContent gives the curve back; a second activation takes it again.
  tool->RestoreContent();
  EXPECT_EQ(ContentOf(node), static_cast<ICommon*>(As<Render::IRenderSystemClient>(curve)));
  tool->ActivateTool();
  const Long held = References(curve);
  tool->SetMold(mold);
  EXPECT_EQ(References(curve), held - 1);
  EXPECT_EQ(tool->GetOwnerNode(), nullptr);
  tool->RestoreContent();  // no node to give anything to
  EXPECT_EQ(ContentOf(node), static_cast<ICommon*>(As<Render::IRenderSystemClient>(Common(tool))));
  node->SetContent(As<Render::IRenderSystemClient>(curve));
}

// FinalizeTool forgets the node and takes the tool's listener off its hull; a second call does
// nothing, and gives nothing back to a node the tool has left.
TEST_F(ToolBases, FinalizingAMoldToolTwiceIsHarmless) {
  AutoPtr<CMinimalMoldTool> tool = MoldTool();
  AutoPtr<CTestMold> mold = MoldInNode();
  Mirevo::ISceneGraphNode* node = NodeOf(curves.back());
  tool->SetMold(mold);
  tool->ActivateTool();
  tool->FinalizeTool();
  EXPECT_EQ(tool->GetOwnerNode(), nullptr);
  node->SetContent(As<Render::IRenderSystemClient>(curves.back()));
  tool->FinalizeTool();
  tool->RestoreContent();
  EXPECT_EQ(ContentOf(node), static_cast<ICommon*>(As<Render::IRenderSystemClient>(curves.back())));
  // The hull no longer asks the tool for its box.
  const int updates = tool->boxUpdates;
  AutoPtr<Voxadel::IBoxHull> hull = tool->GetHullObject(Voxadel::IBoxHull::iid);
  CPoint3f min, max;
  hull->GetBox(min, max);
  EXPECT_EQ(tool->boxUpdates, updates);
}

// The hull asks for the box once while it is stale; only the box kind is answered. A derived tool
// may answer another tool's hull as its own.
TEST_F(ToolBases, AMoldToolsHullRecomputesAStaleBoxOnceAndCanBeAnotherToolsHull) {
  AutoPtr<CMinimalMoldTool> tool = MoldTool();
  AutoPtr<Voxadel::IHull> ownHull = tool->GetHullObject(Voxadel::IBoxHull::iid);
  AutoPtr<Voxadel::IBoxHull> hull = ownHull;
  ASSERT_NE(hull.Get(), nullptr);
  for (Long other : {Voxadel::IHull::iid, Long(0), Long(12345)})
    EXPECT_EQ(tool->GetHullObject(other).Get(), nullptr) << other;
  CPoint3f min, max;
  hull->GetBox(min, max);
  hull->GetBox(min, max);
  EXPECT_EQ(tool->boxUpdates, 1);

  AutoPtr<CMinimalMoldTool> other = MoldTool();
  tool->UseHullOf(other);
  AutoPtr<Voxadel::IHull> taken = tool->GetHullObject(Voxadel::IBoxHull::iid);
  EXPECT_EQ(taken.Get(), other->GetHullObject(Voxadel::IBoxHull::iid).Get());
  EXPECT_EQ(tool->GetHullObject(Voxadel::IHull::iid).Get(), nullptr);
  tool->UseHullOf(nullptr);
  EXPECT_EQ(tool->GetHullObject(Voxadel::IBoxHull::iid).Get(), ownHull.Get());
}

// The three slots reach their listeners, and the cursors go through the tools kernel.
TEST_F(ToolBases, AMoldToolReportsOnItsThreeSlotsAndSetsTheCursors) {
  AutoPtr<CMinimalMoldTool> tool = MoldTool();
  auto log = recording::Made<CSlotLog>(Common(tool), std::initializer_list<const char*>{"BeginUpdate", "Update", "FinishUpdate"});
  tool->ReportOnEverySlot();
  EXPECT_THAT(log->lines, ElementsAre("BeginUpdate", "Update", "FinishUpdate"));
  ULong slot = 0;
  EXPECT_FALSE(As<Core::INotifier>(Common(tool))->ExistSlot("SelectionUpdate", slot));
  ForgetCursors();
  tool->SetSelectionCursor();
  tool->RestoreCursor();
  EXPECT_THAT(CursorsShown(), ElementsAre("CrossCursor", "ArrowCursor"));
}

}  // namespace
