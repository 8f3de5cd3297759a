#pragma once
// The base of the tools that act on a whole scene-graph node rather than on a curve's points: a
// grob that stands in the node in place of the node's content from SetNode until RestoreContent,
// keeps a coordinate-reference plane in three grob properties and notes the mouse's press and
// release. Plug-ins reach it across the library boundary, so its layout and virtual slots are part
// of the contract.
//
// A derived tool names itself (GetName, GetToolName, GetToolOrder, GetImplID) and draws its
// sub-objects.
#include "Mirevo/CoordRefPlaneProperties.h"
#include "Mirevo/INodeEditionTool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/NodeContentSwap.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/BaseGrob.h"

namespace Mirevo {

class IToolsFactory;
class IToolsKernel;

class CBaseNodeEditionTool
    : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, INodeEditionTool, IToolAction,
                              Varnoth::Render::IRenderSystemClient, INodeContent> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CTransformf = Varnoth::Math::CTransformf;
  using CNotificationInfo = Varnoth::Core::CNotificationInfo;
  using IRenderSystemClient = Varnoth::Render::IRenderSystemClient;
  using IGrobContainer = Varnoth::Voxadel::IGrobContainer;
  using Base = Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, INodeEditionTool, IToolAction, IRenderSystemClient,
                                INodeContent>;

  CBaseNodeEditionTool() = default;
  CBaseNodeEditionTool(const CBaseNodeEditionTool&) = delete;
  CBaseNodeEditionTool& operator=(const CBaseNodeEditionTool&) = delete;

  const char* GetName() override { return "CBaseNodeEditionTool"; }
  // ITool answers with the INodeEditionTool sub-object, whose table opens with ITool's.
  Varnoth::ICommon* GetInterface(Long id) override;

  // Adds the coordinate-reference properties when the file has none, names the grob after the
  // class and takes the tools kernel.
  void Init() override;

  // ---- The tool's own operations ----
  virtual void SetCursor();
  virtual void RestoreCursor();

  // ---- ITool ----
  const char* GetToolID() override { return "NodeEditionTools"; }
  void InitializeTool(IToolsFactory* factory) override { m_factory = factory; }
  // Gives the node its content back and forgets it, so that a second call does nothing.
  void FinalizeTool() override;
  IGrobContainer* GetGUIPanel() override { return nullptr; }
  void SetGUIPanel(IGrobContainer*) override {}
  void GetConfigParameter(Long& parameter) override { parameter = 0; }
  void ActivateTool() override {}

  // ---- INodeEditionTool ----
  void SetNode(ISceneGraphNode* node) override;
  // Before Init the grob has no such properties and nothing is written.
  void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) override;

  // ---- IToolAction: a press is noted until its release or a reset ----
  void OnMouseDown(CNotificationInfo* info) override;
  void OnMouseMove(CNotificationInfo*) override {}
  void OnMouseUp(CNotificationInfo*) override { m_buttonDown = false; }
  void OnReset(CNotificationInfo*) override { m_buttonDown = false; }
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
  // Without an owner node nothing changes.
  void RestoreContent() override;

  // Refreshes the plane copies on "SetProp".
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         CNotificationInfo* info) override;

  ToolEditionMode GetMode() const { return m_mode; }
  bool IsButtonDown() const { return m_buttonDown; }
  const CViewportNotificationInfo& GetPressEvent() const { return m_pressEvent; }

protected:
  ~CBaseNodeEditionTool() override = default;

  IToolsFactory* m_factory = nullptr;
  ToolEditionMode m_mode = eToolModeInitial;
  bool m_buttonDown = false;
  CViewportNotificationInfo m_pressEvent;
  CCoordRefPlaneProperties m_plane;
  CNodeContentSwap m_nodeContent;
  IToolsKernel* m_toolsKernel = nullptr;
  bool m_cursorSet = false;
};

}  // namespace Mirevo
