#pragma once
// What every editable curve shares: its points and their control points (an owned points
// collection that draws, picks, selects and drags them), the line mesh, the box hull kept fresh on
// "GetBoxHull", the three editing modes shared with the control points, the line pick that inserts
// points (edition mode 4), the deletion of selected points (edition mode 5) and the drag
// notifications. A curve kind supplies its segment shape, its mesh, where a line hit inserts and
// its own interface `TCurve` (I3DCurve first), answered for both its id and I3DCurve's.
#include <vector>

#include "Math/AABBox.h"
#include "Math/Transform.h"
#include "Mirevo/BaseSensitive.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/IPointsCollection.h"
#include "Mirevo/ListenedBoxHull.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IPhysicController.h"

namespace Mirevo {

template <class TCurve>
class CCurveSensitive
    : public Varnoth::CObject<CBaseSensitive, TCurve, Varnoth::Render::IRenderSystemClient,
                              Varnoth::Voxadel::IPhysicController> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CPoint2f = Varnoth::Math::CPoint2f;
  using CPoint3f = Varnoth::Math::CPoint3f;
  using CTransformf = Varnoth::Math::CTransformf;
  using IRenderSystemClient = Varnoth::Render::IRenderSystemClient;

  using Base = Varnoth::CObject<CBaseSensitive, TCurve, Varnoth::Render::IRenderSystemClient,
                               Varnoth::Voxadel::IPhysicController>;

  static constexpr ULong kHighlightColor = 0x0000FFFF;

  Varnoth::ICommon* GetInterface(Long id) override;

  // I3DCurve: the slots every curve kind answers alike.
  void SetNumSubdivisions(ULong count) override { m_uiNumSubdivisions = count; }
  ULong GetNumSubdivisions() override { return m_uiNumSubdivisions; }
  CPoint3f GetCurvePoint(float t) override;
  void ReservedOperation(ULong, ULong, ULong) override {}
  CPoint3f GetUniformPoint(float t) override;
  void Close() override { m_bClosed = true; }
  bool IsClosed() override { return m_bClosed; }
  void SetNumPoints(ULong count) override;
  ULong GetNumPoints() override { return static_cast<ULong>(m_vPoints.size()); }
  void SetPoint(ULong index, const CPoint3f& point) override;
  CPoint3f GetPoint(ULong index) override;
  void AddPoint(const CPoint3f& point) override;
  void DeletePoint(ULong index) override;
  void SetColor(ULong color) override { m_uiColor = color; }
  ULong GetColor() override { return m_uiColor; }
  void ClearSelection() override { m_pPoints->ClearSelection(); }
  bool HasSegmentColors() override { return m_bSegmentColors; }
  void SetSegmentColors(bool on) override { m_bSegmentColors = on; }
  void SetSegmentColor(ULong segment, ULong color) override;
  ULong GetSegmentColor(ULong segment) override;
  void SetFlag(bool on) override { m_bFlag = on; }
  bool GetFlag() override { return m_bFlag; }

  // IIntersectable: edition mode 4 picks the line, any other mode the control points.
  bool IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                    ViewportEvent3D* event) override;
  bool IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          ViewportEvent3D* event) override;

  // I3DEventHandler: the control points handle the events.
  void AcquireFocus(Long) override {}
  void NotifyEvent(ViewportEvent3D* event) override;
  void LoseFocus() override {}

  // INotifyGenerator: what the control points report.
  void GetNotification(const char* name, CNotificationParameters* params) override;

  // IEditionMode: curve and control points always share the modes.
  void SetEditionMode(EditionModeType mode) override;
  void SetCoordRefMode(EditionModeCoordRef mode, const CTransformf& transform) override;
  void SetDirectionMode(EditionModeDirection mode) override;

  // IRenderSystemClient: the line, and the control points while an edition mode is set.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // IPhysicController: the box hull.
  Varnoth::AutoPtr<Varnoth::Voxadel::IHull> GetHullObject(Long kind) override;

  // INotifyListener: refreshes a stale box when the hull is about to be read.
  Varnoth::Core::INotifyListener::ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

protected:
  explicit CCurveSensitive(ULong subdivisions);
  ~CCurveSensitive() override;
  CCurveSensitive(const CCurveSensitive&) = delete;
  CCurveSensitive& operator=(const CCurveSensitive&) = delete;

  // ---- What a curve kind decides ----
  // Rebuilds the line mesh while points are dragged, leaving the control points alone.
  virtual void DragRebuild() = 0;
  // The position handed to InsertPoint for a line hit: `segment` names the segment hit, n for the
  // closing segment of a closed curve, n - 1 for the last piece of an open one.
  virtual ULong InsertPositionForHit(ULong segment) { return segment; }
  // The point GetCurvePoint (1) answers on a closed curve.
  virtual CPoint3f ClosedCurveEnd() { return m_vPoints.back(); }
  // Whether a drag moved anything since the last "EndDrag"; one flag per curve kind.
  virtual bool& DraggedFlag() = 0;
  // The box of the curve: segments 0 .. n - 2 sampled at both ends and every subdivision.
  virtual Varnoth::Math::CAABBox ComputeBox();

  // ---- Helpers for the curve kinds ----
  // The colour of line piece `piece`: its segment colour while those are on, else the curve or the
  // highlight colour by its highlight entry.
  ULong PieceColor(ULong piece) const;
  // Sizes the mesh for `vertices` line-list vertices and one colour channel, and grows the
  // highlight entries to `pieces`.
  void PrepareLineMesh(ULong vertices, ULong pieces);
  void SetLinePiece(ULong piece, const CPoint3f& from, const CPoint3f& to, ULong color);
  // No line and no control points.
  void EmptyLine();
  // The control points at the curve's points, refreshed.
  void SyncControlPoints();
  // After a change in the number of points: new render buffers for the mesh and the control points.
  void RecreateBuffersIfNeeded();
  bool IsValidIndex(ULong index) const { return index < m_vPoints.size(); }

  std::vector<CPoint3f> m_vPoints;
  std::vector<ULong> m_vSegmentHighlight;
  ULong m_uiNumSubdivisions;
  bool m_bClosed = false;
  bool m_bFlag = false;
  ULong m_uiColor = 0xFFFFFFFF;
  bool m_bSegmentColors = false;
  std::vector<ULong> m_vSegmentColors;
  CSuperSimpleMesh m_Mesh;
  Varnoth::AutoPtr<IPointsCollection> m_pPoints;
  IIntersectable* m_pPointsIntersectable = nullptr;
  Varnoth::AutoPtr<I3DEventHandler> m_pPointsHandler;
  // The owner node's world transform at the last line pick.
  CTransformf m_tWorld = CTransformf::Identity();
  bool m_bRecreateBuffers = false;
  CListenedBoxHull m_Hull;
  bool m_bBoxDirty = true;

private:
  void CreateControlPoints();
  // Walks the sampled line against the pixel; on a hit names the segment (see InsertPositionForHit)
  // and the world point hit.
  bool HitLine(const CPoint2f& pixel, ViewportEvent3D* event, ULong& segment, CPoint3f& point);
  void InsertAtLineHit(ULong segment, const CPoint3f& point);
  void DeleteSelectedPoints(CNotificationParameters* params);
  void MoveDraggedPoints(CNotificationParameters* params);
};

extern template class CCurveSensitive<I3DPolyline>;
extern template class CCurveSensitive<I3DAutoSpline>;

}  // namespace Mirevo
