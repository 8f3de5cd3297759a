#pragma once
// Many curves shown as one pickable object: every enabled line drawn in one line mesh, whole lines
// picked by ray (the nearest only, unless told otherwise) or by rectangle, selected with the Shift
// and Ctrl rules and drawn in the selected colour, and the selection told to the listeners
// (ILineCollection.h). In display mode 1 the control points of the selected lines are shown in an
// own points collection, and dragging them moves the lines.
#include <cstdint>
#include <vector>

#include "Math/Transform.h"
#include "Mirevo/BaseSensitive.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILineCollection.h"
#include "Mirevo/IPointsCollection.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/SimpleMesh.h"

namespace Mirevo {

class CLineCollection3DEventHandler;
class CViewportCamera;

class CLineCollection
    : public Varnoth::CObject<CBaseSensitive, ILineCollection, Varnoth::Render::IRenderSystemClient> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CTransformf = Varnoth::Math::CTransformf;

  static constexpr ULong implID = 861512;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CLineCollection";
  static constexpr ULong kSelectedColor = 0xFFFF0000u;

  // Drawn with "Dat/Shaders/VertexColor.fx"; its handler and its control points made here.
  CLineCollection();
  const char* GetName() override { return "CLineCollection"; }
  ULong GetImplID() override { return implID; }

  // ILineCollection
  void AddLine(I3DCurve* curve, ULong color) override;
  void Build() override;
  void SetMaterial(Varnoth::Render::IMaterialResource* material) override;
  ULong GetNumLines() override { return static_cast<ULong>(m_vLines.size()); }
  I3DCurve* GetLine(ULong index) override;
  void SetLineEnabled(ULong index, bool on) override;
  bool IsLineEnabled(ULong index) override { return IsValidLine(index) && m_vLineEnabled[index]; }
  void SetSelectAny(bool on) override { m_bSelectAny = on; }
  bool GetSelectAny() override { return m_bSelectAny; }
  void SetLineFlag(ULong index, bool on) override;
  bool GetLineFlag(ULong index) override;
  void SetLineColor(ULong index, ULong color) override;
  void GetSelection(std::vector<std::int32_t>& selection) override { selection = m_vSelection; }
  void SelectLine(ULong index, bool on) override;
  void ClearSelection() override;
  void SetDisplayMode(Long mode) override;
  Long GetDisplayMode() override { return m_iDisplayMode; }
  void RefreshMesh() override { m_Mesh.UpdateRenderBuffers(); }
  void ComputeBox() override;
  void GetBox(float* box) override;
  void SetNearestOnly(bool on) override { m_bNearestOnly = on; }

  // IIntersectable: by display mode (LineCollectionPicking.cpp).
  bool IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                    ViewportEvent3D* event) override;
  bool IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          ViewportEvent3D* event) override;

  // INotifyGenerator: what the control points report.
  void GetNotification(const char* name, CNotificationParameters* params) override;

  // IEditionMode: the control points always share the modes.
  void SetEditionMode(EditionModeType mode) override;
  void SetCoordRefMode(EditionModeCoordRef mode, const CTransformf& transform) override;
  void SetDirectionMode(EditionModeDirection mode) override;

  // IRenderSystemClient: the mesh, and the control points in display mode 1.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return &m_tLocal; }
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // For the handler (LineCollection3DEventHandler.cpp).
  I3DEventHandler* PointsHandler() const { return m_pPointsHandler.Get(); }
  // The last pick hit a selected line.
  bool HitsASelectedLine() const;
  // The selection rule of the key flags (4 Shift, 8 Control) over the last pick's lines.
  void UpdateSelection(std::uint16_t keyFlags);

protected:
  ~CLineCollection() override;

private:
  bool IsValidLine(ULong index) const { return index < m_vLines.size(); }
  // Enabled, and with a set curve flag unless any line may be picked.
  bool IsPickable(ULong index) const;

  // ---- the mesh (LineCollectionMesh.cpp)
  // The mesh made anew from the enabled lines, with its material over every index.
  void DrawLines();
  void LayOutMesh();
  void WriteLine(ULong line, ULong firstVertex, ULong& nextIndex);
  // Every enabled line in the selected or its curve colour.
  void Recolour();
  ULong LineColor(ULong line) const;

  // ---- picking (LineCollectionPicking.cpp)
  void TakeWorldTransform(const ViewportEvent3D* event);
  // The lines under the pixel into m_vHits; true when there is one.
  bool PickLines(const CPoint2f& pixel, ViewportEvent3D* event);
  // The lines crossing the rectangle into m_vHits; true when there is one.
  bool PickLinesInRectangle(const CPoint2f& corner1, const CPoint2f& corner2, ViewportEvent3D* event);
  bool IntersectRayWithPoints(HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                              const CPoint2f& pixel, ViewportEvent3D* event);

  // ---- selection and control points (LineCollectionSelection.cpp)
  void AddHits(std::vector<ULong>& reported);
  void ToggleHits(std::vector<ULong>& reported);
  bool ReplaceByHits(std::vector<ULong>& reported);
  bool IsSelected(ULong index) const { return IsValidLine(index) && m_vLineSelected[index]; }
  void SendLineSelect(const std::vector<ULong>& reported);
  void GatherControlPoints();
  // The line's own points collection, filled from its curve; null when the curve has no point.
  IPointsCollection* RefillLinePoints(ULong line);
  void MoveDraggedPoints(const CNotificationParameters* params);

  std::vector<Varnoth::AutoPtr<I3DCurve>> m_vLines;
  std::vector<bool> m_vLineSelected;
  std::vector<bool> m_vLineEnabled;
  Varnoth::Voxadel::CSimpleMesh m_Mesh;
  bool m_bSelectAny = true;
  bool m_bNearestOnly = true;
  Varnoth::AutoPtr<Varnoth::Render::IMaterialResource> m_pMaterial;
  CTransformf m_tLocal = CTransformf::Identity();
  // The local transform through the event node's world transform, taken at each pick.
  CTransformf m_tWorld = CTransformf::Identity();
  float m_fPickSize = 0.01f;
  Long m_iDisplayMode = 0;
  std::vector<Varnoth::AutoPtr<IPointsCollection>> m_vLinePoints;
  // Where each line's block of vertices starts, as the last Build laid them out.
  std::vector<ULong> m_vLineFirstVertex;
  Varnoth::AutoPtr<IPointsCollection> m_pPoints;
  IIntersectable* m_pPointsIntersectable = nullptr;
  Varnoth::AutoPtr<I3DEventHandler> m_pPointsHandler;
  // For each line whose points were gathered, in selection order: its first point in m_pPoints,
  // and the line.
  std::vector<ULong> m_vSelectedOffsets;
  std::vector<ULong> m_vGatheredLines;
  std::vector<std::int32_t> m_vHits;
  std::vector<std::int32_t> m_vSelection;
  CLineCollection3DEventHandler* m_lineHandler = nullptr;  // held through the base's handler
};

}  // namespace Mirevo
