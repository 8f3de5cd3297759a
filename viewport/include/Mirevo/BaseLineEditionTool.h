#pragma once
// The base of the line edition tools: a grob that edits the points of one curve. While active it
// stands in for the curve as the content of the curve's scene node, draws the curve with its
// edition objects, turns the mouse into selections, drags, insertions and deletions, and reports
// each edit on its slots "BeginUpdate", "Update", "FinishUpdate" and "SelectionUpdate". Plug-ins
// reach it across the library boundary, so its layout and virtual slots are part of the contract.
//
// A derived tool names itself (GetName, GetToolName, GetImplID), tells which curves it edits,
// computes its box and draws its sub-objects; the mouse and the edition objects are its own.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Math/AABBox.h"
#include "Mirevo/CoordRefPlaneProperties.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineEditionTool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/ListenedBoxHull.h"
#include "Mirevo/NodeContentSwap.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IPhysicController.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Mirevo {

class IToolsFactory;
class IToolsKernel;
class CLinesEditionToolsNotificationInfo;

class CBaseLineEditionTool
    : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, ILineEditionTool, IToolAction,
                              Varnoth::Render::IRenderSystemClient, INodeContent, Varnoth::Voxadel::IPhysicController> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CTransformf = Varnoth::Math::CTransformf;
  using CNotificationInfo = Varnoth::Core::CNotificationInfo;
  using IRenderSystemClient = Varnoth::Render::IRenderSystemClient;
  using IGrobContainer = Varnoth::Voxadel::IGrobContainer;
  using Base = Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, ILineEditionTool, IToolAction, IRenderSystemClient,
                                INodeContent, Varnoth::Voxadel::IPhysicController>;

  CBaseLineEditionTool();
  CBaseLineEditionTool(const CBaseLineEditionTool&) = delete;
  CBaseLineEditionTool& operator=(const CBaseLineEditionTool&) = delete;

  const char* GetName() override { return "CBaseLineEditionTool"; }
  // ITool answers with the ILineEditionTool sub-object, whose table opens with ITool's.
  Varnoth::ICommon* GetInterface(Long id) override;

  // Adds the coordinate-reference properties when the file has none, names the grob after the
  // class and takes the tools kernel and the grob manager.
  void Init() override;

  // ---- The tool's own operations ----
  // Recomputes the box of the edited points and hands it to the hull.
  virtual void UpdateBoundingBox() = 0;
  virtual const Varnoth::Math::CAABBox& GetBoundingBox() { return m_boundingBox; }
  virtual void BuildEditionObject() {}
  // Listens to the edition object that reports to the tool; Disconnect leaves it. Repeated calls
  // are harmless.
  virtual void Connect() {}
  virtual void Disconnect();
  virtual void SetSelectionCursor();
  virtual void RestoreCursor();

  // ---- ITool ----
  const char* GetToolID() override { return "LineEditionTools"; }
  void InitializeTool(IToolsFactory* factory) override { m_factory = factory; }
  // Lets go of the node; a second call finds nothing and does nothing.
  void FinalizeTool() override;
  IGrobContainer* GetGUIPanel() override { return m_guiPanel; }
  void SetGUIPanel(IGrobContainer* panel) override { m_guiPanel = panel; }
  void GetConfigParameter(Long& parameter) override { parameter = 0; }
  // Stands in for the curve in its node; nothing without a curve.
  void ActivateTool() override;

  // ---- ILineEditionTool ----
  void SetCurve(I3DCurve* curve) override;
  void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) override;
  void GetCoordRefPlane(CPoint3f& centre, CPoint3f& side, CPoint3f& up) override;
  CPoint3f GetKnotPoint(ULong index) override;
  void UpdateTool() override;
  void SelectionMultiple(bool on) override { m_multipleSelection = on; }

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
  Varnoth::AutoPtr<Varnoth::Voxadel::IHull> GetHullObject(Long kind) override { return m_hull.GetHullObject(kind); }

  // Refreshes the plane copies on "SetProp" and a stale box on "GetBoxHull".
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         CNotificationInfo* info) override;

  ToolEditionMode GetMode() const { return m_mode; }
  I3DCurve* GetCurve() const { return m_curve; }

protected:
  ~CBaseLineEditionTool() override;

  // The slots of the tool's own notifier, in the order made.
  enum ToolSlot { eBeginUpdate, eUpdate, eFinishUpdate, eSelectionUpdate, eToolSlotCount };

  // The mouse record as the edition objects that hold the curve's points get it: a copy whose node
  // is the tool's owner node, so that they pick and drag through the node's transform. Any other
  // record, or a tool in no node, passes unchanged.
  class COwnerFrameRecord {
  public:
    COwnerFrameRecord(CNotificationInfo* info, ISceneGraphNode* owner);
    CNotificationInfo* Get() { return m_copy ? &*m_copy : m_original; }

  private:
    CNotificationInfo* m_original;
    std::optional<CViewportNotificationInfo> m_copy;
  };
  COwnerFrameRecord InOwnerFrame(CNotificationInfo* info) { return {info, GetOwnerNode()}; }

  void SendOnSlot(ToolSlot slot, CLinesEditionToolsNotificationInfo* record);
  // Removes every listener of this tool from the named slots of `notifier` (slots it lacks are
  // skipped), so that a repeated call finds nothing.
  void StopListening(Varnoth::Core::INotifier* notifier, std::span<const char* const> slotNames);
  // The record as the edition objects' and the tools' slots carry it; null for any other record.
  static CLinesEditionToolsNotificationInfo* EditionRecord(CNotificationInfo* info);
  // Gives the curve back to its node with its earlier edition mode and forgets it; nothing when no
  // curve is bound.
  void RestoreCurve();
  // Deletes the listed points from the highest index down while more than two points remain, then
  // refreshes through `refresh`. Indexes past the points are skipped.
  template <class Refresh>
  void DeleteListedPoints(const std::vector<std::uint32_t>& indices, Refresh refresh);
  // Loads an edition object's grob file as a child of the tools kernel's grob; raises, naming the
  // file, when it gives nothing.
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> LoadEditionObject(const char* file, const char* instanceName);
  // The curve's own render client, or null.
  IRenderSystemClient* CurveClient() const;

  IToolsFactory* m_factory = nullptr;
  Varnoth::AutoPtr<IGrobContainer> m_guiPanel;
  I3DCurve* m_curve = nullptr;  // no reference
  ToolEditionMode m_mode = eToolModeInitial;
  ULong m_selectedCount = 0;
  bool m_multipleSelection = true;
  bool m_dragging = false;
  Varnoth::Voxadel::IGrobManager* m_grobManager = nullptr;
  CCoordRefPlaneProperties m_plane;
  ULong m_slotIDs[eToolSlotCount] = {};
  CNodeContentSwap m_nodeContent;
  EditionModeType m_savedEditionMode{1};
  IToolsKernel* m_toolsKernel = nullptr;
  bool m_cursorSet = false;
  Varnoth::AutoPtr<IToolAction> m_selectionRectangle;
  bool m_rectangleActive = false;
  // All zeros, not empty, until the first UpdateBoundingBox.
  Varnoth::Math::CAABBox m_boundingBox;
  CListenedBoxHull m_hull;
  bool m_boxDirty = true;
};

template <class Refresh>
void CBaseLineEditionTool::DeleteListedPoints(const std::vector<std::uint32_t>& indices, Refresh refresh) {
  if (m_curve == nullptr) return;
  std::vector<std::uint32_t> descending = indices;
  std::sort(descending.begin(), descending.end(), [](std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a) > static_cast<std::int32_t>(b);
  });
  for (std::uint32_t index : descending) {
    // A curve keeps at least two points.
    if (m_curve->GetNumPoints() <= 2) break;
    if (index < m_curve->GetNumPoints()) m_curve->DeletePoint(index);
  }
  refresh();
}

}  // namespace Mirevo
