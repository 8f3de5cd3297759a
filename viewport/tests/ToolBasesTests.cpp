// The mold tool base and the node tool base, with the move node tool. Each base is also seen through
// a minimal derived tool; the tools take the place of a real polyline in a scene node, as the
// garment plug-in's mold and nodes will have them. The move node tool is also made by the shipped
// tools kernel from its file and driven by a viewport's mouse through the node tools factory.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "Mirevo/BaseNodeEditionTool.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IMoldTool.h"
#include "Mirevo/INodeEditionTool.h"
#include "Mirevo/MoldTool.h"
#include "Voxadel/IBoxHull.h"
#include "grob/ShippedLinesFactory.h"
#include "grob/ToolSlotLog.h"
#include "mold/TestMold.h"
#include "scenegraph/SceneGraphNode.h"
#include "tools/InterfaceOf.h"
#include "tools/node/MoveNodeTool.h"

namespace {

using namespace ViewportTesting;
using Math::CPoint3f;
using Mirevo::As;
using ::testing::ElementsAre;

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

// A node tool that keeps the base's FinalizeTool.
class CMinimalNodeTool : public Mirevo::CBaseNodeEditionTool {
public:
  const char* GetName() override { return "CMinimalNodeTool"; }
  const char* GetToolName() override { return "MinimalNodeTool"; }
  Long GetToolOrder() override { return 0; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, IRenderSystemClient*&, CTransformf&) override {}

  const Mirevo::CCoordRefPlaneProperties& Plane() const { return m_plane; }
};

ICommon* Common(Mirevo::CMoldTool* tool) { return static_cast<Mirevo::IMoldTool*>(tool); }
ICommon* Common(Mirevo::CBaseNodeEditionTool* tool) { return static_cast<Mirevo::INodeEditionTool*>(tool); }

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

class ToolBases : public ShippedLinesFactoryFixture<> {
protected:
  void ReleaseTestObjects() override {
    nodes.clear();
    curves.clear();
    molds.clear();
  }

  // A polyline standing as the content of a scene node of its own.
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
  // A tool made directly, with its grob Init unless told otherwise.
  template <class Tool>
  AutoPtr<Tool> MadeTool(bool init = true) {
    AutoPtr<Tool> tool = recording::Made<Tool>();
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

// Both bases answer ITool with their kind's interface on one sub-object; the mold tool keeps the
// panel it is given (with a reference), the node tool has none.
TEST_F(ToolBases, EachBaseAnswersItsKindsInterfaceAndItsToolID) {
  struct Row {
    const char* base;
    AutoPtr<Mirevo::ITool> tool;  // as made, through ITool
    Long kindInterface;
    const char* toolID;
    std::vector<Long> interfaces;
    bool keepsPanel;
  } rows[] = {
      {"CMoldTool", As<Mirevo::ITool>(Common(MadeTool<CMinimalMoldTool>())), Mirevo::IMoldTool::iid, "MoldTools",
       {Mirevo::IToolAction::iid, Render::IRenderSystemClient::iid, Mirevo::INodeContent::iid,
        Voxadel::IPhysicController::iid, Core::INotifier::iid, Voxadel::IGrob::iid},
       true},
      {"CBaseNodeEditionTool", As<Mirevo::ITool>(Common(MadeTool<Mirevo::CMoveNodeTool>())), Mirevo::INodeEditionTool::iid,
       "NodeEditionTools",
       {Mirevo::IToolAction::iid, Render::IRenderSystemClient::iid, Mirevo::INodeContent::iid, Core::INotifier::iid,
        Voxadel::IGrob::iid},
       false},
  };
  AutoPtr<Voxadel::IGrob> panel = kernel.CreateObject("Voxadel::CBaseGrobContainerVector");
  auto* container = As<Voxadel::IGrobContainer>(panel.Get());
  for (Row& row : rows) {
    SCOPED_TRACE(row.base);
    ASSERT_NE(row.tool.Get(), nullptr);
    EXPECT_EQ(row.tool->GetInterface(row.kindInterface), static_cast<ICommon*>(row.tool.Get()));
    EXPECT_STREQ(row.tool->GetToolID(), row.toolID);
    Long parameter = 7;
    row.tool->GetConfigParameter(parameter);
    EXPECT_EQ(parameter, 0);
    for (Long id : row.interfaces) EXPECT_NE(row.tool->GetInterface(id), nullptr) << id;
    const Long before = References(container);
    row.tool->SetGUIPanel(container);
    EXPECT_EQ(row.tool->GetGUIPanel(), row.keepsPanel ? container : nullptr);
    EXPECT_EQ(References(container), before + (row.keepsPanel ? 1 : 0));
    row.tool->SetGUIPanel(nullptr);
    EXPECT_EQ(row.tool->GetGUIPanel(), nullptr);
  }
}

TEST_F(ToolBases, AMoldToolStartsWithAnAllZeroBoxInTheInitialMode) {
  AutoPtr<CMinimalMoldTool> tool = MadeTool<CMinimalMoldTool>();
  EXPECT_EQ(tool->GetBoundingBox().min, (CPoint3f{0, 0, 0}));
  EXPECT_EQ(tool->GetBoundingBox().max, (CPoint3f{0, 0, 0}));
  EXPECT_EQ(tool->GetMode(), Mirevo::eToolModeInitial);
}

// Init names the grob after its class and adds the plane; SetCoordRefPlane writes the properties,
// GetCoordRefPlane reads them, and a property set from outside reaches the copies through "SetProp".
TEST_F(ToolBases, AMoldToolKeepsItsPlaneInItsGrobProperties) {
  AutoPtr<CMinimalMoldTool> bare = MadeTool<CMinimalMoldTool>(false);
  CPoint3f centre{9, 9, 9}, side{9, 9, 9}, up{9, 9, 9};
  bare->SetCoordRefPlane({1, 2, 3}, {1, 0, 0}, {0, 1, 0});  // before Init: nothing to write
  bare->GetCoordRefPlane(centre, side, up);
  EXPECT_EQ(centre, (CPoint3f{0, 0, 0}));

  AutoPtr<CMinimalMoldTool> tool = MadeTool<CMinimalMoldTool>();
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
  AutoPtr<CMinimalMoldTool> tool = MadeTool<CMinimalMoldTool>();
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
  AutoPtr<CMinimalMoldTool> tool = MadeTool<CMinimalMoldTool>();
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
  AutoPtr<CMinimalMoldTool> tool = MadeTool<CMinimalMoldTool>();
  AutoPtr<Voxadel::IHull> ownHull = tool->GetHullObject(Voxadel::IBoxHull::iid);
  AutoPtr<Voxadel::IBoxHull> hull = ownHull;
  ASSERT_NE(hull.Get(), nullptr);
  for (Long other : {Voxadel::IHull::iid, Long(0), Long(12345)})
    EXPECT_EQ(tool->GetHullObject(other).Get(), nullptr) << other;
  CPoint3f min, max;
  hull->GetBox(min, max);
  hull->GetBox(min, max);
  EXPECT_EQ(tool->boxUpdates, 1);

  AutoPtr<CMinimalMoldTool> other = MadeTool<CMinimalMoldTool>();
  tool->UseHullOf(other);
  AutoPtr<Voxadel::IHull> taken = tool->GetHullObject(Voxadel::IBoxHull::iid);
  EXPECT_EQ(taken.Get(), other->GetHullObject(Voxadel::IBoxHull::iid).Get());
  EXPECT_EQ(tool->GetHullObject(Voxadel::IHull::iid).Get(), nullptr);
  tool->UseHullOf(nullptr);
  EXPECT_EQ(tool->GetHullObject(Voxadel::IBoxHull::iid).Get(), ownHull.Get());
}

// The three slots reach their listeners, and the cursors go through the tools kernel.
TEST_F(ToolBases, AMoldToolReportsOnItsThreeSlotsAndSetsTheCursors) {
  AutoPtr<CMinimalMoldTool> tool = MadeTool<CMinimalMoldTool>();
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

// ================================================================================================
// The node tool base and the move node tool

// The move node tool notes the press (its position, ray, camera and keys) until a release or a
// reset; a move, with the button down or not, changes nothing.
TEST_F(ToolBases, TheMoveNodeToolNotesThePressUntilItsReleaseOrAReset) {
  Mirevo::CViewportNotificationInfo press;
  press.position = {0.5f, -0.25f};
  press.rayOrigin = {1, 2, 3};
  press.rayDirection = {0, 0, -1};
  press.keyFlags = kShift;
  Mirevo::CViewportNotificationInfo elsewhere;
  elsewhere.position = {-0.75f, 0.75f};
  elsewhere.rayOrigin = {7, 7, 7};
  using Call = void (Mirevo::IToolAction::*)(Core::CNotificationInfo*);
  const Call down = &Mirevo::IToolAction::OnMouseDown, move = &Mirevo::IToolAction::OnMouseMove,
             up = &Mirevo::IToolAction::OnMouseUp, reset = &Mirevo::IToolAction::OnReset;
  const struct Case {
    const char* name;
    std::vector<Call> after;  // the calls after a press, each with the other record
    bool buttonDown;
  } cases[] = {
      {"a press alone", {}, true},
      {"a move with the button down", {move, move}, true},
      {"a release", {up}, false},
      {"a reset", {reset}, false},
      {"a reset then a move", {reset, move}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<Mirevo::CMoveNodeTool> tool = MadeTool<Mirevo::CMoveNodeTool>();
    auto* action = As<Mirevo::IToolAction>(Common(tool));
    (action->*down)(&press);
    for (Call call : c.after) (action->*call)(&elsewhere);
    EXPECT_EQ(tool->IsButtonDown(), c.buttonDown);
    EXPECT_EQ(tool->GetPressEvent().position, press.position);
    EXPECT_EQ(tool->GetPressEvent().rayOrigin, press.rayOrigin);
    EXPECT_EQ(tool->GetPressEvent().rayDirection, press.rayDirection);
    EXPECT_EQ(tool->GetPressEvent().keyFlags, press.keyFlags);
  }
  AutoPtr<Mirevo::CMoveNodeTool> tool = MadeTool<Mirevo::CMoveNodeTool>();
  As<Mirevo::IToolAction>(Common(tool))->OnMouseMove(&elsewhere);
  EXPECT_FALSE(tool->IsButtonDown());
  EXPECT_EQ(tool->GetNumSubObjects(nullptr), 0u);
}

// SetNode makes the tool the node's content and RestoreContent gives the content back. The base's
// FinalizeTool restores and forgets the node, so a second one leaves the node alone; the move node
// tool's FinalizeTool leaves the tool in the node. Without a node, nothing changes.
TEST_F(ToolBases, ANodeToolStandsInTheNodeUntilItsContentIsGivenBack) {
  const struct Case {
    const char* name;
    std::function<AutoPtr<Mirevo::CBaseNodeEditionTool>()> make;
    bool finalizeRestores;
  } cases[] = {
      {"the base", [&] { return AutoPtr<Mirevo::CBaseNodeEditionTool>(MadeTool<CMinimalNodeTool>().Get()); }, true},
      {"the move node tool", [&] { return AutoPtr<Mirevo::CBaseNodeEditionTool>(MadeTool<Mirevo::CMoveNodeTool>().Get()); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<Mirevo::CBaseNodeEditionTool> tool = c.make();
    AutoPtr<Mirevo::I3DCurve> curve = CurveInNode();
    Mirevo::ISceneGraphNode* node = NodeOf(curve);
    ICommon* curveClient = As<Render::IRenderSystemClient>(curve.Get());
    ICommon* toolClient = As<Render::IRenderSystemClient>(Common(tool));

    tool->RestoreContent();
    tool->FinalizeTool();
    tool->SetNode(nullptr);
    EXPECT_EQ(ContentOf(node), curveClient);

    tool->SetNode(node);
    EXPECT_EQ(ContentOf(node), toolClient);
    EXPECT_EQ(tool->GetOwnerNode(), node);
    tool->RestoreContent();
    EXPECT_EQ(ContentOf(node), curveClient);

    tool->SetNode(node);
    tool->FinalizeTool();
    EXPECT_EQ(ContentOf(node), c.finalizeRestores ? curveClient : toolClient);
    if (!c.finalizeRestores) tool->RestoreContent();
    EXPECT_EQ(ContentOf(node), curveClient);

    // Another content put in the node afterwards stays.
    AutoPtr<Mirevo::I3DCurve> other = CurveInNode();
    node->SetContent(As<Render::IRenderSystemClient>(other));
    tool->FinalizeTool();
    if (c.finalizeRestores) tool->RestoreContent();
    EXPECT_EQ(ContentOf(node), static_cast<ICommon*>(As<Render::IRenderSystemClient>(other)));
  }
}

// Init names the grob after its class and adds the plane; SetCoordRefPlane writes the properties,
// and a property set from outside reaches the copies through "SetProp". The cursors go through the
// tools kernel.
TEST_F(ToolBases, ANodeToolKeepsItsPlaneInItsGrobPropertiesAndSetsTheCursors) {
  AutoPtr<CMinimalNodeTool> bare = MadeTool<CMinimalNodeTool>(false);
  bare->SetCoordRefPlane({1, 2, 3}, {1, 0, 0}, {0, 1, 0});  // before Init: nothing to write
  EXPECT_EQ(bare->Plane().centre, (CPoint3f{0, 0, 0}));

  AutoPtr<CMinimalNodeTool> tool = MadeTool<CMinimalNodeTool>();
  auto* grob = As<Voxadel::IGrob>(Common(tool));
  EXPECT_EQ(grob->GetInstanceName(), "CMinimalNodeTool");
  tool->SetCoordRefPlane({1, 2, 3}, {0, 0, 1}, {0, 1, 0});
  CPoint3f centre, side, up;
  grob->GetProperty("Data.p3fCenter", centre);
  grob->GetProperty("Data.p3fSideVector", side);
  grob->GetProperty("Data.p3fUpVector", up);
  EXPECT_EQ(centre, (CPoint3f{1, 2, 3}));
  EXPECT_EQ(side, (CPoint3f{0, 0, 1}));
  EXPECT_EQ(up, (CPoint3f{0, 1, 0}));
  EXPECT_EQ(tool->Plane().side, (CPoint3f{0, 0, 1}));
  grob->SetProperty("Data.p3fCenter", CPoint3f{4, 5, 6});
  EXPECT_EQ(tool->Plane().centre, (CPoint3f{4, 5, 6}));

  ForgetCursors();
  tool->SetCursor();
  tool->RestoreCursor();
  EXPECT_THAT(CursorsShown(), ElementsAre("CrossCursor", "ArrowCursor"));
}

// The shipped tools kernel makes the move node tool from its file in the node tools factory; made
// active there, it notes a viewport's press and release.
TEST_F(ToolBases, TheShippedMoveNodeToolIsDrivenByAViewportThroughTheNodeFactory) {
  const std::vector<ULong> listed = ClassesInCategory(kernel, "NodeEditionTools");
  EXPECT_THAT(listed, ElementsAre(284516u));
  AutoPtr<ICommon> byName = kernel.CreateObject("Mirevo::CMoveNodeTool");
  ASSERT_NE(byName.Get(), nullptr);
  EXPECT_EQ(byName->GetImplID(), 284516u);

  ASSERT_NO_FATAL_FAILURE(ConnectShippedLinesFactory());
  Mirevo::IToolsFactory* nodeFactory = tools->GetToolFactory("NodeToolsFactory");
  ASSERT_NE(nodeFactory, nullptr);
  Mirevo::ITool* found = tools->GetToolName("NodeToolsFactory", "NodeEditionTools", "MoveNodeTool");
  ASSERT_NE(found, nullptr);
  auto* tool = dynamic_cast<Mirevo::CMoveNodeTool*>(found);
  ASSERT_NE(tool, nullptr);
  auto* grob = As<Voxadel::IGrob>(Common(tool));
  EXPECT_EQ(grob->GetInstanceName(), "CMoveNodeTool");
  CPoint3f side;
  grob->GetProperty("Data.p3fSideVector", side);
  EXPECT_EQ(side, (CPoint3f{1, 0, 0}));

  nodeFactory->Connect(As<Core::INotifier>(GrobOf(viewport)));
  nodeFactory->SetActiveTool(found);
  Press({600, 150}, kControl);
  EXPECT_TRUE(tool->IsButtonDown());
  EXPECT_NEAR(tool->GetPressEvent().position.x, 0.5f, 1e-3f);
  EXPECT_NEAR(tool->GetPressEvent().position.y, 0.5f, 1e-3f);
  EXPECT_EQ(tool->GetPressEvent().keyFlags & kControl, kControl);
  Move({200, 450});
  EXPECT_TRUE(tool->IsButtonDown());
  EXPECT_NEAR(tool->GetPressEvent().position.x, 0.5f, 1e-3f);
  Release({200, 450});
  EXPECT_FALSE(tool->IsButtonDown());
  DisconnectShippedLinesFactory([&] { nodeFactory->Disconnect(); });
}

}  // namespace
