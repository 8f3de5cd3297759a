// The mesh's drags in edition mode 2: the whole node on a plane or along the reference frame's axes,
// or in vertex mode the selected vertices along their normals.
#include <string>

#include "Math/Inverse.h"
#include "Math/MatrixOps.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "picking/mesh/Mesh2Sensitive.h"
#include "picking/mesh/MeshFaceCrossings.h"
#include "scenegraph/LocalRay.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CTransformf;

namespace {

constexpr EditionModeType kDragEdition{2};
constexpr std::int32_t kCoordRefLocal = 0;
constexpr std::int32_t kCoordRefObject = 2;

enum DirectionMode : std::int32_t {
  eAlongAxis1 = 1,
  eAlongAxis2 = 2,
  eAlongAxis3 = 3,
  ePlaneOfAxis3 = 4,
  ePlaneOfAxis2 = 5,
  ePlaneOfAxis1 = 6,
  eNoDirection = 7,
  eInViewPlane = 8,
  eAlongNormals = 9,
};

bool IsButton(const ViewportEvent3D& event) { return event.type == eEventFire || event.type == eEventChange; }
bool IsMove(const ViewportEvent3D& event) { return event.type == eEventMouseXMove || event.type == eEventMouseYMove; }
bool Begins(const ViewportEvent3D& event) { return IsButton(event) && event.State() == Tactor::eStateStartPress; }
bool Ends(const ViewportEvent3D& event) { return IsButton(event) && event.State() == Tactor::eStateEndPress; }

// The axis of the reference frame that is the plane's normal, for a plane direction mode.
int NormalAxis(std::int32_t mode) { return mode == ePlaneOfAxis3 ? 2 : mode == ePlaneOfAxis2 ? 1 : 0; }

// Row k of the rotation: where the frame takes its k-th axis.
CPoint3f Axis(const CTransformf& frame, int k) {
  const auto& row = frame.basis.m[k];
  return Math::Normalise(CPoint3f{row[0], row[1], row[2]});
}

// The events' rays come in the frame of the receiving object's node; the drag works in the world.
CTransformf NodeWorld(const ViewportEvent3D& event) {
  return event.node != nullptr ? *event.node->GetWorldTransform() : CTransformf::Identity();
}

// The cursor with the projection's centre taken off and over its scale, so that a move measures
// alike at any zoom and off-centre window.
CPoint2f NormalisedScreen(const ViewportEvent3D& event) {
  if (event.camera == nullptr) return event.position;
  const auto& p = event.camera->GetProjectionMatrix().m;
  const int centreRow = p[2][3] != 0.0f ? 2 : 3;  // perspective divides by depth
  return {(event.position.x - p[centreRow][0]) / p[0][0], (event.position.y - p[centreRow][1]) / p[1][1]};
}

}  // namespace

void CMesh2Sensitive::NotifyEvent(ViewportEvent3D* event) {
  if (event == nullptr || m_editionMode != kDragEdition || m_mesh == nullptr || m_node == nullptr) return;
  if (m_vertexMode == kWholeObjectMode) NotifyObjectEvent(*event);
  else if (m_vertexMode == kVertexMode) NotifyVertexEvent(*event);
}

// ==== Whole object ====

void CMesh2Sensitive::NotifyObjectEvent(ViewportEvent3D& event) {
  if (Begins(event)) {
    BeginObjectDrag(event);
  } else if (Ends(event)) {
    s_objectDragging = false;
    CNotificationParameters none;
    SendNotification("EndDrag", &none);
  } else if (IsMove(event) && s_objectDragging) {
    ContinueObjectDrag(event);
    CNotificationParameters none;
    SendNotification("ContinueDrag", &none);
  }
}

// The press point is where the ray meets the nearest face crossed; with none, the node's origin.
void CMesh2Sensitive::BeginObjectDrag(const ViewportEvent3D& event) {
  m_inverseWorld = Math::Inverse(*m_node->GetWorldTransform());
  m_startTransform = m_node->GetTransform();
  const CLocalRay meshRay = RayInFrame(m_localMatrix, event.rayOrigin, event.rayDirection);
  const std::vector<CFaceCrossing> crossed = CrossedFaces(*m_mesh, meshRay.origin, meshRay.direction);
  m_hitFaces.clear();
  for (const CFaceCrossing& crossing : crossed) m_hitFaces.push_back(crossing.face);
  const CTransformf nodeWorld = NodeWorld(event);
  CPoint3f pressPoint = nodeWorld.translation;
  if (const std::optional<CFaceCrossing> nearest = NearestCrossing(crossed)) {
    const CPoint3f onMesh = meshRay.origin + nearest->distance * meshRay.direction;
    pressPoint = Math::TransformPoint(nodeWorld, Math::TransformPoint(m_localMatrix, onMesh));
  }
  PrepareReferenceFrame(event, pressPoint);
  s_objectDragging = true;
  m_params.clear();
  for (size_t k = 0; k < m_hitFaces.size(); ++k) m_params.AddParam(std::to_string(k).c_str(), m_hitFaces[k]);
  SendNotification("BeginDrag", &m_params);
}

// Mode 2 keeps the reference rotation and takes its origin from the object, and always slides in
// the plane of its third axis; mode 0 is the reference transform inside the node's parent frame.
void CMesh2Sensitive::PrepareReferenceFrame(const ViewportEvent3D& event, const CPoint3f& pressPoint) {
  m_parentWorld = NodeWorld(event);
  CTransformf reference = m_coordRefTransform;
  if (m_coordRefMode == kCoordRefObject) {
    m_directionMode = EditionModeDirection{ePlaneOfAxis3};
    reference.translation = m_parentWorld.translation;
  } else if (m_coordRefMode == kCoordRefLocal) {
    reference = Math::Compose(m_coordRefTransform, m_parentWorld);
  }
  for (int k = 0; k < 3; ++k) m_axes[k] = Axis(reference, k);
  m_pressPoint = pressPoint;
  m_pressCursor = NormalisedScreen(event);
  if (IsPlaneDrag()) m_dragPlane = CRayPlane::Through(pressPoint, m_axes[NormalAxis(m_directionMode)]);
}

bool CMesh2Sensitive::IsPlaneDrag() const {
  const std::int32_t mode = m_directionMode;
  return mode == ePlaneOfAxis3 || mode == ePlaneOfAxis2 || mode == ePlaneOfAxis1;
}

// The offset is found in the world and goes into the node's parent frame, where its translation
// lives: through the inverse world rotation and back through the node's own at the press.
void CMesh2Sensitive::ContinueObjectDrag(const ViewportEvent3D& event) {
  if (std::int32_t{m_directionMode} == eNoDirection) return;
  CPoint3f offset;
  if (!IsPlaneDrag()) offset = ScreenOffset(event);
  else if (!PlaneOffset(event, offset)) return;
  CTransformf moved = m_startTransform;
  moved.translation = moved.translation + offset * m_inverseWorld.basis * m_startTransform.basis;
  m_node->SetTransform(moved);
}

// A ray parallel to the plane meets it nowhere: the node stays where it is.
bool CMesh2Sensitive::PlaneOffset(const ViewportEvent3D& event, CPoint3f& offset) const {
  const CTransformf nodeWorld = NodeWorld(event);
  const CPoint3f origin = Math::TransformPoint(nodeWorld, event.rayOrigin);
  const CPoint3f direction = Math::TransformDirection(nodeWorld, event.rayDirection);
  const std::optional<CPoint3f> met = IntersectRayPlane(m_dragPlane, origin, direction);
  if (!met) return false;
  offset = *met - m_pressPoint;
  return true;
}

CPoint3f CMesh2Sensitive::ScreenOffset(const ViewportEvent3D& event) const {
  const CPoint2f now = NormalisedScreen(event);
  const float dx = now.x - m_pressCursor.x;
  const float dy = now.y - m_pressCursor.y;
  const float s = dx + dy;
  switch (m_directionMode) {
    case eAlongAxis1: return s * m_axes[0];
    case eAlongAxis2: return s * m_axes[1];
    case eAlongAxis3: return s * m_axes[2];
    case eNoDirection: return {};
    case eInViewPlane:
      if (event.camera == nullptr) return {};
      return Math::TransformDirection(event.camera->GetInvViewMatrix(), CPoint3f{dx, dy, 0.0f});
    default: return dx * m_axes[0] + dy * m_axes[1];
  }
}

// ==== Vertices ====

void CMesh2Sensitive::NotifyVertexEvent(ViewportEvent3D& event) {
  if (std::int32_t{m_directionMode} != eAlongNormals) {
    if (m_pointsHandler != nullptr) m_pointsHandler->NotifyEvent(&event);
    return;
  }
  if (Begins(event)) BeginVertexDrag(event);
  else if (Ends(event)) EndVertexDrag();
  else if (IsMove(event) && s_vertexDragging && !SelectedPoints().empty()) ContinueVertexDrag(event);
}

// Each selected point keeps its place and its vertex's normal at the press; a point the mesh does
// not have moves along no normal.
void CMesh2Sensitive::BeginVertexDrag(const ViewportEvent3D& event) {
  m_pressCursor = NormalisedScreen(event);
  m_dragPoints = SelectedPoints();
  m_dragStarts.clear();
  m_dragNormals.clear();
  const ULong vertexCount = m_mesh->GetNumVertices();
  for (std::int32_t index : m_dragPoints) {
    const CPoint3f* point = m_points->GetPoint(static_cast<ULong>(index));
    const bool onMesh = index >= 0 && static_cast<ULong>(index) < vertexCount;
    m_dragStarts.push_back(point != nullptr ? *point : CPoint3f{});
    m_dragNormals.push_back(onMesh ? m_mesh->GetVertexNormal(static_cast<ULong>(index)) : CPoint3f{});
  }
  s_vertexDragging = true;
  m_params.clear();
  for (size_t k = 0; k < m_dragPoints.size(); ++k)
    m_params.AddParam(std::to_string(k).c_str(), Long{m_dragPoints[k]});
  SendNotification("BeginDrag", &m_params);
}

void CMesh2Sensitive::ContinueVertexDrag(const ViewportEvent3D& event) {
  const CPoint2f now = NormalisedScreen(event);
  const float s = (now.x - m_pressCursor.x) + (now.y - m_pressCursor.y);
  for (size_t k = 0; k < m_dragPoints.size(); ++k)
    m_points->SetPoint(static_cast<ULong>(m_dragPoints[k]), m_dragStarts[k] + s * m_dragNormals[k]);
  CopySelectedPointsToMesh();
  m_points->Update();
  CNotificationParameters none;
  SendNotification("ContinueDrag", &none);
}

void CMesh2Sensitive::EndVertexDrag() {
  m_mesh->Update(false);
  s_vertexDragging = false;
  SendNotification("EndDrag", &m_params);
}

}  // namespace Mirevo
