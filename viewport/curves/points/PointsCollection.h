#pragma once
// The pickable point set: points drawn as sprites, picked by ray and rectangle, selected with the
// Shift and Ctrl rules, and dragged on a plane or along screen axes by its own event handler.
// Everything it does is told to its listeners as named notifications (IPointsCollection.h).
#include <cstdint>
#include <vector>

#include "Math/Point.h"
#include "Math/Transform.h"
#include "Mirevo/BaseSensitive.h"
#include "Mirevo/IPointsCollection.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/Point3Vector.h"

namespace Mirevo {

class CPointsCollection3DEventHandler;

class CPointsCollection
    : public Varnoth::CObject<CBaseSensitive, IPointsCollection, Varnoth::Render::IRenderSystemClient> {
public:
  using ULong = Varnoth::ULong;
  using CTransformf = Varnoth::Math::CTransformf;

  static constexpr ULong implID = 674164;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CPointsCollection";

  // Sprites drawn with "Dat/Shaders/PointSprites.fx" over "Dat/Textures/halo.tga"; edition mode 1,
  // direction mode 4 (the plane of the reference frame's third axis), local reference frame.
  CPointsCollection();
  const char* GetName() override { return "CPointsCollection"; }
  ULong GetImplID() override { return implID; }

  // IPointsCollection
  void SetNumPoints(ULong count) override;
  ULong GetNumPoints() override { return static_cast<ULong>(m_vPoints.size()); }
  void SetPoint(ULong index, const CPoint3f& point) override;
  void SetPointColor(ULong index, ULong color) override;
  const CPoint3f* GetPoint(ULong index) override;
  void Update() override;
  void SetMaterial(Varnoth::Render::IMaterialResource* material) override { m_Sprites.SetMaterial(material); }
  void SetFlagA(bool on) override { m_bFlagA = on; }
  void CreateRenderBuffers() override { m_Sprites.CreateRenderBuffers(); }
  void GetSelection(std::vector<std::int32_t>& selection) override { selection = m_vSelection; }
  void SetSelected(ULong index, bool on) override;
  void ClearSelection() override;
  void SetPickSize(float size) override { m_fPickSize = size; }
  void SetFlagB(bool on) override { m_bFlagB = on; }

  // IIntersectable: every point within the pick tolerance of the pixel is hit; a press selects.
  bool IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                    ViewportEvent3D* event) override;
  // Points strictly inside the screen rectangle (corner1 left-top, corner2 right-bottom).
  bool IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          ViewportEvent3D* event) override;

  // IRenderSystemClient: the sprites are the one sub-object, none while there are no points.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return &m_tLocal; }
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // The drag, run by the collection's handler (PointsDrag.cpp). A press selects as a ray pick does
  // and starts a drag when the selection is not empty (false otherwise).
  bool BeginPointDrag(ViewportEvent3D& event);
  void ContinuePointDrag(ViewportEvent3D& event);
  void EndPointDrag();
  // The handler's focus left: the selection goes without a notification.
  void ForgetSelection();

protected:
  ~CPointsCollection() override;

private:
  enum class PickKind { ePoint, eRectangle };
  struct CDisplacement {
    CPoint3f v;      // added to every start position
    float length;    // measured against the dead band
    float band;      // the dead band when this displacement stays inside it
    float along = 0; // mode 8: the distance along each point's own direction
  };

  // ---- picking and selection (PointsPicking.cpp, PointsSelection.cpp)
  // Every point within the tolerance of the pixel, through the local and node transforms.
  void PickPointsAt(const CPoint2f& pixel, ViewportEvent3D& event);
  // A press: the selection rule of the event's keys (edition mode 2 makes a click on nothing or on a
  // selected point an adding one).
  void SelectOnPress(const ViewportEvent3D& event);
  void UpdateSelection(std::uint16_t keyFlags, PickKind kind);
  bool AddHits();
  bool AddRectangleHits();
  bool ToggleHits();
  bool ToggleRectangleHits();
  bool ReplaceByHits();
  void SetSelectionTo(const std::vector<std::int32_t>& selection);
  bool IsSelected(std::int32_t index) const;
  void RecolourSprites();
  void SendSelection();

  // ---- drag (PointsDrag.cpp)
  bool IsPlaneDrag() const;
  void StartPlaneDrag(const ViewportEvent3D& event);
  void StartScreenDrag(const ViewportEvent3D& event);
  CPoint3f NearestHitTo(const CPoint3f& origin) const;
  bool PlaneDisplacement(const ViewportEvent3D& event, CDisplacement& out) const;
  bool ScreenDisplacement(const ViewportEvent3D& event, CDisplacement& out) const;
  void MoveSelection(const CDisplacement& displacement);
  CPoint2f ScreenUnits(const ViewportEvent3D& event) const;

  CTransformf m_tLocal = CTransformf::Identity();
  bool m_bFlagB = true;
  float m_fPickSize = 0.03f;
  float m_fDragThreshold = 100.0f;
  ULong m_uiPointColor = 0xDD00FF00u;
  ULong m_uiSelectedColor = 0xFFFF0000u;
  bool m_bFlagA = false;
  std::vector<CPoint3f> m_vPoints;
  std::vector<ULong> m_vColors;
  std::vector<bool> m_vSelectedBits;
  Varnoth::Voxadel::CPoint3Vector m_Sprites;
  std::vector<std::int32_t> m_vHits;
  CPoint3f m_vAxes[3];
  std::vector<std::int32_t> m_vSelection;
  std::vector<std::int32_t> m_vSavedSelection;
  CPoint3f m_DragStart;
  float m_fPlaneOffset = 0.0f;
  std::vector<CPoint3f> m_vStartPositions;
  CTransformf m_tWorld = CTransformf::Identity();
  CNotificationParameters m_DragParams;
  CPointsCollection3DEventHandler* m_pointsHandler = nullptr;  // held through the base's handler
};

}  // namespace Mirevo
