#pragma once
// The base of the tools that edit the garment's mold: a grob that, while active, stands in for the
// mold as the content of the mold's scene node, keeps a coordinate-reference plane in three grob
// properties, a selection rectangle, a hull and cursors, and reports each edit on its slots
// "BeginUpdate", "Update" and "FinishUpdate". Plug-ins reach it across the library boundary, so its
// layout and virtual slots are part of the contract.
//
// A derived tool names itself (GetName, GetToolName, GetToolOrder, GetImplID), computes its box and
// draws its sub-objects; the mouse is its own.
#include "Math/AABBox.h"
#include "Mirevo/CoordRefPlaneProperties.h"
#include "Mirevo/IMoldTool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/ListenedBoxHull.h"
#include "Mirevo/NodeContentSwap.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IPhysicController.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Mirevo {

class IMold;
class IToolsFactory;
class IToolsKernel;

class CMoldTool : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, IMoldTool, IToolAction,
                                          Varnoth::Render::IRenderSystemClient, INodeContent,
                                          Varnoth::Voxadel::IPhysicController> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CTransformf = Varnoth::Math::CTransformf;
  using CNotificationInfo = Varnoth::Core::CNotificationInfo;
  using IRenderSystemClient = Varnoth::Render::IRenderSystemClient;
  using IGrobContainer = Varnoth::Voxadel::IGrobContainer;
  using Base = Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, IMoldTool, IToolAction, IRenderSystemClient, INodeContent,
                                Varnoth::Voxadel::IPhysicController>;

  CMoldTool();
  CMoldTool(const CMoldTool&) = delete;
  CMoldTool& operator=(const CMoldTool&) = delete;

  const char* GetName() override { return "CMoldTool"; }
  // ITool answers with the IMoldTool sub-object, whose table opens with ITool's.
  Varnoth::ICommon* GetInterface(Long id) override;

  // Adds the coordinate-reference properties when the file has none, names the grob after the
  // class and takes the tools kernel and the grob manager.
  void Init() override;

  // ---- The tool's own operations ----
  // Recomputes the box of the edited points and hands it to the hull.
  virtual void UpdateBoundingBox() = 0;
  virtual const Varnoth::Math::CAABBox& GetBoundingBox() { return m_boundingBox; }
  virtual void BuildEditionObject() {}
  virtual void Connect() {}
  // Takes the tool's listener off its hull; a second call does nothing.
  virtual void Disconnect();
  virtual void SetSelectionCursor();
  virtual void RestoreCursor();

  // ---- ITool ----
  const char* GetToolID() override { return "MoldTools"; }
  void InitializeTool(IToolsFactory* factory) override { m_factory = factory; }
  // Lets go of the node; a second call finds nothing and does nothing.
  void FinalizeTool() override;
  IGrobContainer* GetGUIPanel() override { return m_guiPanel; }
  void SetGUIPanel(IGrobContainer* panel) override { m_guiPanel = panel; }
  void GetConfigParameter(Long& parameter) override { parameter = 0; }
  // Stands in for the mold in its node; nothing without a mold.
  void ActivateTool() override;

  // ---- IMoldTool ----
  void SetMold(IMold* mold) override;
  void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) override;
  void GetCoordRefPlane(CPoint3f& centre, CPoint3f& side, CPoint3f& up) override;
  void UpdateTool() override;

  // ---- IToolAction: the base ignores the mouse ----
  void OnMouseDown(CNotificationInfo*) override {}
  void OnMouseMove(CNotificationInfo*) override {}
  void OnMouseUp(CNotificationInfo*) override {}
  void OnReset(CNotificationInfo*) override {}
  void SetMode(ToolEditionMode mode) override { m_mode = mode; }

  // ---- IRenderSystemClient: the tool draws only through its sub-objects ----
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // ---- INodeContent: as the pickable objects do ----
  void SetOwnerNode(ISceneGraphNode* node) override { m_nodeContent.SetOwnerNode(node); }
  ISceneGraphNode* GetOwnerNode() override { return m_nodeContent.GetOwnerNode(); }
  void SetOldContent(IRenderSystemClient* content) override { m_nodeContent.SetOldContent(content); }
  void ChangeNodeContent(IRenderSystemClient* content) override;
  void RestoreContent() override;

  // ---- IPhysicController ----
  // The taken hull when a derived tool handed one (UseHullOf), else the tool's own.
  Varnoth::AutoPtr<Varnoth::Voxadel::IHull> GetHullObject(Long kind) override;

  // Refreshes the plane copies on "SetProp" and a stale box on "GetBoxHull".
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         CNotificationInfo* info) override;

  ToolEditionMode GetMode() const { return m_mode; }
  IMold* GetMold() const { return m_mold; }

protected:
  ~CMoldTool() override;

  // The slots of the tool's own notifier, in the order made.
  enum ToolSlot { eBeginUpdate, eUpdate, eFinishUpdate, eToolSlotCount };

  void SendOnSlot(ToolSlot slot, CNotificationInfo* record);
  // Answers the box hull of `other` (another tool the derived tool draws through) as this tool's
  // hull, and stops listening on its own; null goes back to the own hull's answers.
  void UseHullOf(Varnoth::Voxadel::IPhysicController* other);
  // The mold's own render client, or null.
  IRenderSystemClient* MoldClient() const;

  IToolsFactory* m_factory = nullptr;
  Varnoth::AutoPtr<IGrobContainer> m_guiPanel;
  IMold* m_mold = nullptr;  // no reference
  ToolEditionMode m_mode = eToolModeInitial;
  bool m_multipleSelection = true;
  bool m_dragging = false;
  Varnoth::Voxadel::IGrobManager* m_grobManager = nullptr;
  CCoordRefPlaneProperties m_plane;
  ULong m_slotIDs[eToolSlotCount] = {};
  CNodeContentSwap m_nodeContent;
  IToolsKernel* m_toolsKernel = nullptr;
  bool m_cursorSet = false;
  Varnoth::AutoPtr<IToolAction> m_selectionRectangle;
  bool m_rectangleActive = false;
  // All zeros, not empty, until the first UpdateBoundingBox.
  Varnoth::Math::CAABBox m_boundingBox;
  CListenedBoxHull m_hull;
  Varnoth::AutoPtr<Varnoth::Voxadel::IHull> m_takenHull;
  bool m_boxDirty = true;
};

}  // namespace Mirevo
