#pragma once
// A mesh made pickable in its scene node: the object stands in for the mesh's render client in the
// node, draws it through itself, answers ray picks face by face ("SelectFace" on a press) and drags
// the whole node or, in vertex mode, the selected vertices along their normals. Its own points
// collection shows and picks the vertices; the collection's notifications move the mesh's vertices
// and go on to this object's listeners.
#include <cstdint>
#include <vector>

#include "Math/Point.h"
#include "Math/Transform.h"
#include "Mirevo/BaseSensitive.h"
#include "Mirevo/BoxDisplayObject.h"
#include "Mirevo/IMesh2Sensitive.h"
#include "Mirevo/IPointsCollection.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IMeshBuffer.h"
#include "picking/RayPlane.h"

namespace Mirevo {

class CMesh2Sensitive
    : public Varnoth::CObject<CBaseSensitive, IMesh2Sensitive, Varnoth::Render::IRenderSystemClient> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using CTransformf = Varnoth::Math::CTransformf;
  using IRenderSystemClient = Varnoth::Render::IRenderSystemClient;

  static constexpr ULong implID = 18616;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CMesh2Sensitive";

  // Owns a points collection (class 674164) and listens to it; edition mode 1, whole-object mode.
  CMesh2Sensitive();
  const char* GetName() override { return "CMesh2Sensitive"; }
  ULong GetImplID() override { return implID; }

  // IMesh2Sensitive
  void SetNode(ISceneGraphNode* node) override;
  void Detach() override;
  void SetMeshClient(IRenderSystemClient* client) override { m_meshClient = client; }
  void SetMesh(Varnoth::ICommon* object) override;
  void SetVertexMode(Long mode) override;
  Long GetVertexMode() override { return m_vertexMode; }

  // IRenderSystemClient: drawn only through its sub-objects, the mesh client first.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const CTransformf* GetLocalMatrix() override { return &m_localMatrix; }
  // Counting clears the focused flag, so a drawn frame never shows the box.
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf& transform) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // IIntersectable (MeshRayPick.cpp): the nearest face crossed, or in vertex mode the points.
  bool IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                    ViewportEvent3D* event) override;
  bool IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          ViewportEvent3D* event) override;

  // I3DEventHandler: drags only in edition mode 2 (MeshDrag.cpp).
  void AcquireFocus(Long) override { m_focused = true; }
  void NotifyEvent(ViewportEvent3D* event) override;
  void LoseFocus() override { m_focused = false; }

  // INotifyGenerator: any notification first copies the selected points into the mesh.
  void GetNotification(const char* name, CNotificationParameters* params) override;

  // IEditionMode: stored here and passed on to the points collection.
  void SetEditionMode(EditionModeType mode) override;
  void SetCoordRefMode(EditionModeCoordRef mode, const CTransformf& transform) override;
  void SetDirectionMode(EditionModeDirection mode) override;

protected:
  ~CMesh2Sensitive() override;

private:
  static constexpr Long kWholeObjectMode = 0;
  static constexpr Long kVertexMode = 1;

  // ---- the mesh and the points (Mesh2Sensitive.cpp)
  void CreatePoints();
  void CopyVerticesToPoints();
  // The selected points' positions into the mesh's vertices of the same index.
  void CopySelectedPointsToMesh();
  std::vector<std::int32_t> SelectedPoints();
  void RemoveFromEveryViewportSelection();

  // ---- the whole-object drag (MeshDrag.cpp)
  void NotifyObjectEvent(ViewportEvent3D& event);
  void BeginObjectDrag(const ViewportEvent3D& event);
  void ContinueObjectDrag(const ViewportEvent3D& event);
  void PrepareReferenceFrame(const ViewportEvent3D& event, const CPoint3f& pressPoint);
  bool PlaneOffset(const ViewportEvent3D& event, CPoint3f& offset) const;
  CPoint3f ScreenOffset(const ViewportEvent3D& event) const;
  bool IsPlaneDrag() const;

  // ---- the vertex drag (MeshDrag.cpp)
  void NotifyVertexEvent(ViewportEvent3D& event);
  void BeginVertexDrag(const ViewportEvent3D& event);
  void ContinueVertexDrag(const ViewportEvent3D& event);
  void EndVertexDrag();

  Varnoth::AutoPtr<IRenderSystemClient> m_meshClient;
  CTransformf m_localMatrix = CTransformf::Identity();
  Varnoth::Voxadel::IMeshBuffer* m_mesh = nullptr;  // not counted
  ISceneGraphNode* m_node = nullptr;                // not counted
  // Drag state: the node's world inverted and its own transform at the press.
  CTransformf m_inverseWorld = CTransformf::Identity();
  CTransformf m_startTransform = CTransformf::Identity();
  CTransformf m_parentWorld = CTransformf::Identity();
  ULong m_pointColor = 0xFF0000FFu;
  Long m_vertexMode = 0;
  Varnoth::AutoPtr<IPointsCollection> m_points;
  IIntersectable* m_pointsIntersectable = nullptr;
  Varnoth::AutoPtr<I3DEventHandler> m_pointsHandler;
  IEditionMode* m_pointsModes = nullptr;
  bool m_focused = false;
  Varnoth::AutoPtr<CBoxDisplayObject> m_box;
  // The press in world space, the drag plane through it, the reference frame's axes in the world
  // and the cursor at the press in normalised screen units.
  CPoint3f m_pressPoint;
  CRayPlane m_dragPlane;
  CPoint3f m_axes[3];
  CPoint2f m_pressCursor;
  CNotificationParameters m_params;
  std::vector<Long> m_hitFaces;
  std::vector<std::int32_t> m_dragPoints;
  std::vector<CPoint3f> m_dragStarts;
  std::vector<CPoint3f> m_dragNormals;

  // Only one drag runs at a time, whichever mesh it moves.
  inline static bool s_objectDragging = false;
  inline static bool s_vertexDragging = false;
};

}  // namespace Mirevo
