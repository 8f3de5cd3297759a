#pragma once
// The line editor: in edition mode 3 it hears a viewport's 3D events and draws a new line on its
// plane click by click (the last point follows the mouse; a right release finishes the line); the
// finished lines are kept with the plane each was drawn on. The active line, made by finishing,
// ActivateLine or AddDrawnLine, is edited through its own picking and events, which the editor
// forwards in the edition modes other than 0 and 3; its "InsertPoint" and "DeletePoint" put the
// editor in mode 2.
#include <vector>

#include "Kelm/IResource.h"
#include "Math/Transform.h"
#include "Mirevo/BaseSensitive.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineEditor.h"
#include "Mirevo/IViewportEventListener.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemClient.h"

namespace Mirevo {

class CLineEditor : public Varnoth::CObject<CBaseSensitive, ILineEditor, Varnoth::Render::IRenderSystemClient,
                                            IViewportEventListener> {
public:
  // One name for each type that more than one base names.
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint2f = Varnoth::Math::CPoint2f;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CTransformf = Varnoth::Math::CTransformf;
  using IRenderSystemClient = Varnoth::Render::IRenderSystemClient;

  static constexpr ULong implID = 970582;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CLineEditor";
  static constexpr ULong kFinishedLineColor = 0xFFFFFFFF;

  CLineEditor();
  const char* GetName() override { return "CLineEditor"; }
  ULong GetImplID() override { return implID; }

  // ILineEditor
  void Attach(IViewport* viewport, Long value) override;
  void Detach() override;
  void Reset() override;
  void SetLineKind(Long kind) override { m_iLineKind = kind; }
  Long GetLineKind() override { return m_iLineKind; }
  void SetPlane(const CPoint3f& origin, const CPoint3f& axis1, const CPoint3f& axis2) override;
  void SetPlaneFromCamera(CViewportCamera* camera, Long value, bool nearSide) override;
  ULong GetNumDrawnLines() override { return static_cast<ULong>(m_vLines.size()); }
  I3DCurve* GetDrawnLine(ULong index) override;
  I3DCurve* GetActiveLine() override { return m_pActive.line; }
  CTransformf GetPlane() override { return m_tPlane; }
  void ActivateLine(ULong index) override;
  void EndLine() override;
  void AddDrawnLine(I3DCurve* line, const CTransformf& plane) override;
  void RemoveDrawnLine(ULong index) override;

  // IEditionMode: 3 draws; the other modes reach the active line (1 and 2 as its mode 2).
  void SetEditionMode(EditionModeType mode) override;

  // IIntersectable and I3DEventHandler: the active line's, outside modes 0 and 3.
  bool IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                    ViewportEvent3D* event) override;
  bool IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          ViewportEvent3D* event) override;
  void AcquireFocus(Long focusMode) override;
  void NotifyEvent(ViewportEvent3D* event) override;
  void LoseFocus() override;

  // INotifyGenerator: what the active line reports, passed on.
  void GetNotification(const char* name, CNotificationParameters* params) override;

  // IRenderSystemClient: the line being drawn, else the active line.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // IViewportEventListener: only ProcessEvent does anything (LineEditorDrawing.cpp).
  void RegisterEvent(Long, const char*) override {}
  bool ProcessEvent(ViewportEvent3D* event) override;
  void AddEventListener(IViewportEventListener*) override {}
  void RemoveEventListener(IViewportEventListener*) override {}

protected:
  ~CLineEditor() override;

private:
  // The active line and the interfaces the editor drives it through, set and cleared together.
  struct CActiveLine {
    I3DCurve* line = nullptr;
    INotifyGenerator* notifier = nullptr;
    Varnoth::AutoPtr<I3DEventHandler> handler;
    IEditionMode* modes = nullptr;
    IIntersectable* intersectable = nullptr;
  };

  // Ends the active line, then makes `line` (kept in m_vLines) the active one in its mode 1.
  void Activate(I3DCurve* line);
  // The editor's own handler answers its events again.
  void UseOwnHandler() { SetHandler(nullptr); }
  void ShowArrowCursor();
  // Modes 0 and 3 keep the active line out of picks and events.
  bool ForwardsToActiveLine() const;
  // The plane's inverse follows every change of the plane.
  void SetPlaneTransform(const CTransformf& plane);

  // ---- Drawing (LineEditorDrawing.cpp)
  void OnFire(const ViewportEvent3D& event);
  // A new curve of the line kind as the line being drawn; false for a kind that makes none.
  bool StartLine();
  void FollowMouse(const ViewportEvent3D& event);
  void FinishLine();
  void StoreDrawnLine();
  void AbandonLine();
  // Where the event's pick ray meets the drawing plane; a ray parallel to it gives its origin.
  CPoint3f PlaneHit(const ViewportEvent3D& event) const;

  std::vector<Varnoth::AutoPtr<I3DCurve>> m_vLines;
  std::vector<CTransformf> m_vLinePlanes;
  Varnoth::AutoPtr<I3DCurve> m_pDrawing;
  CActiveLine m_pActive;
  CViewportCamera* m_pCamera = nullptr;  // of the last handled event; owned by its viewport
  CTransformf m_tPlane = CTransformf::Identity();
  CTransformf m_tPlaneInverse = CTransformf::Identity();
  Long m_iLineKind = 0;
  bool m_bNewLine = true;
  bool m_bPressed = false;
  Varnoth::AutoPtr<Varnoth::Kelm::IResource> m_pCursorCross;
  Varnoth::AutoPtr<Varnoth::Kelm::IResource> m_pCursorArrow;
  Varnoth::Render::IRenderSystem* m_pRenderSystem = nullptr;
  // Not reference counted: while attached, the viewport's selection holds the editor.
  IViewport* m_pViewport = nullptr;
  Long m_attachValue = 0;
};

}  // namespace Mirevo
