// The points collection's drag: on the plane of one axis of the coordinate-reference frame through
// the grabbed point, or along that frame's axes by the pointer's screen movement, after a dead band
// that the first move never passes.
#include <cmath>
#include <string>

#include "Math/Inverse.h"
#include "Math/MatrixOps.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "curves/points/NearestHit.h"
#include "curves/points/PointsCollection.h"
#include "picking/RayPlane.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr float kGrabThreshold = 10000.0f;
constexpr float kBandGrowth = 1.001f;
constexpr float kShortestDirection = 0.0001f;

enum DirectionMode : std::int32_t {
  eAlongAxis1 = 1,
  eAlongAxis2 = 2,
  eAlongAxis3 = 3,
  ePlaneOfAxis3 = 4,
  ePlaneOfAxis2 = 5,
  ePlaneOfAxis1 = 6,
  eNoDirection = 7,
  eAlongOwnPosition = 8,
};
constexpr std::int32_t kCoordRefLocal = 0;
constexpr std::int32_t kCoordRefView = 2;

// One transform for every collection: only one drag runs at a time.
Math::CTransformf& SavedCoordRefTransform() {
  static Math::CTransformf saved = Math::CTransformf::Identity();
  return saved;
}

// The rotation column that is the plane's normal, for a plane direction mode.
int NormalColumn(std::int32_t mode) { return mode == ePlaneOfAxis3 ? 2 : mode == ePlaneOfAxis2 ? 1 : 0; }

}  // namespace

// ------------------------------------------------------------------------------------------------
// Start and end

bool CPointsCollection::BeginPointDrag(ViewportEvent3D& event) {
  PickPointsAt(event.position, event);
  SelectOnPress(event);
  if (m_vSelection.empty()) return false;
  SavedCoordRefTransform() = m_coordRefTransform;
  m_tWorld = event.node != nullptr ? *event.node->GetWorldTransform() : CTransformf::Identity();
  m_vStartPositions.clear();
  for (std::int32_t index : m_vSelection) m_vStartPositions.push_back(m_vPoints[index]);
  if (m_coordRefMode == kCoordRefView && event.camera != nullptr) {
    m_directionMode = EditionModeDirection{ePlaneOfAxis3};
    m_coordRefTransform = event.camera->GetInvViewMatrix();
  } else if (m_coordRefMode == kCoordRefLocal) {
    m_coordRefTransform = m_tWorld;
  }
  if (IsPlaneDrag()) StartPlaneDrag(event);
  else StartScreenDrag(event);
  m_DragParams.clear();
  for (size_t k = 0; k < m_vSelection.size(); ++k)
    m_DragParams.AddParam(std::to_string(k).c_str(), Long{m_vSelection[k]});
  SendNotification("BeginDrag", &m_DragParams);
  m_fDragThreshold = kGrabThreshold;
  return true;
}

void CPointsCollection::EndPointDrag() {
  m_coordRefTransform = SavedCoordRefTransform();
  SendNotification("EndDrag", &m_DragParams);
}

bool CPointsCollection::IsPlaneDrag() const {
  const std::int32_t mode = m_directionMode;
  return mode == ePlaneOfAxis3 || mode == ePlaneOfAxis2 || mode == ePlaneOfAxis1;
}

// The plane through the grabbed point; the reference frame's translation holds the offsets of the
// three planes through it.
void CPointsCollection::StartPlaneDrag(const ViewportEvent3D& event) {
  const CPoint3f grabbed = m_vHits.empty() ? m_vPoints[m_vSelection.front()] : NearestHitTo(event.rayOrigin);
  m_DragStart = Math::TransformPoint(m_tWorld, grabbed);
  float offsets[3];
  for (int k = 0; k < 3; ++k) offsets[k] = -Math::Dot(Math::Column(m_coordRefTransform.basis, k), m_DragStart);
  m_coordRefTransform.translation = {offsets[0], offsets[1], offsets[2]};
  m_fPlaneOffset = offsets[NormalColumn(m_directionMode)];
}

// The first of the nearest.
Math::CPoint3f CPointsCollection::NearestHitTo(const CPoint3f& origin) const {
  return m_vPoints[NearestHit(m_vHits, origin, [this](std::int32_t hit) { return m_vPoints[hit]; })];
}

// The axes are the reference frame's own (the rows of its rotation), so that modes 1 to 3 move
// along them; in the view frame they are the camera's side, up and view.
void CPointsCollection::StartScreenDrag(const ViewportEvent3D& event) {
  const CPoint2f start = ScreenUnits(event);
  m_DragStart = {start.x, start.y, 0.0f};
  const auto& rows = m_coordRefTransform.basis.m;
  for (int k = 0; k < 3; ++k) m_vAxes[k] = Math::Normalise(CPoint3f{rows[k][0], rows[k][1], rows[k][2]});
}

// The event's position over the projection's scale, so that a move measures alike at any zoom.
Math::CPoint2f CPointsCollection::ScreenUnits(const ViewportEvent3D& event) const {
  if (event.camera == nullptr) return event.position;
  const Math::CMatrix4f& projection = event.camera->GetProjectionMatrix();
  return {event.position.x / projection[0][0], event.position.y / projection[1][1]};
}

// ------------------------------------------------------------------------------------------------
// Moves

void CPointsCollection::ContinuePointDrag(ViewportEvent3D& event) {
  if (m_vSelection.empty() || std::int32_t{m_directionMode} == eNoDirection) return;
  CDisplacement displacement{};
  const bool found = IsPlaneDrag() ? PlaneDisplacement(event, displacement) : ScreenDisplacement(event, displacement);
  if (!found) return;
  if (displacement.length < m_fDragThreshold) {
    m_fDragThreshold = displacement.band;
    return;
  }
  MoveSelection(displacement);
}

// The ray is taken through the node's transform to meet the plane; the displacement goes back
// through the inverse of its rotation. A ray parallel to the plane moves nothing.
bool CPointsCollection::PlaneDisplacement(const ViewportEvent3D& event, CDisplacement& out) const {
  const CPoint3f normal = Math::Column(m_coordRefTransform.basis, NormalColumn(m_directionMode));
  const CPoint3f origin = Math::TransformPoint(m_tWorld, event.rayOrigin);
  const CPoint3f direction = Math::TransformDirection(m_tWorld, event.rayDirection);
  const std::optional<CPoint3f> intersection = IntersectRayPlane({normal, m_fPlaneOffset}, origin, direction);
  if (!intersection) return false;
  out.v = (*intersection - m_DragStart) * Math::Inverse(m_tWorld.basis);
  out.length = Math::Length(out.v);
  out.band = kBandGrowth * out.length;
  return true;
}

bool CPointsCollection::ScreenDisplacement(const ViewportEvent3D& event, CDisplacement& out) const {
  const CPoint2f now = ScreenUnits(event);
  const float dx = now.x - m_DragStart.x;
  const float dy = now.y - m_DragStart.y;
  const float t = dx + dy;
  out.length = std::abs(dx) + std::abs(dy);
  out.band = std::abs(dx) + kBandGrowth * std::abs(dy);
  switch (m_directionMode) {
    case eAlongAxis1: out.v = t * m_vAxes[0]; break;
    case eAlongAxis2: out.v = t * m_vAxes[1]; break;
    case eAlongAxis3: out.v = t * m_vAxes[2]; break;
    case eAlongOwnPosition:
      for (const CPoint3f& start : m_vStartPositions)
        if (Math::Length(start) < kShortestDirection) return false;
      out.along = t;
      break;
    default: out.v = dx * m_vAxes[0] + dy * m_vAxes[1]; break;
  }
  return true;
}

void CPointsCollection::MoveSelection(const CDisplacement& displacement) {
  const bool alongOwnPosition = std::int32_t{m_directionMode} == eAlongOwnPosition && !IsPlaneDrag();
  CNotificationParameters moved;
  for (size_t k = 0; k < m_vSelection.size() && k < m_vStartPositions.size(); ++k) {
    const std::int32_t index = m_vSelection[k];
    if (index < 0 || static_cast<size_t>(index) >= m_vPoints.size()) continue;
    const CPoint3f& start = m_vStartPositions[k];
    m_vPoints[index] = alongOwnPosition ? start + displacement.along * Math::Normalise(start) : start + displacement.v;
    m_Sprites.SetPoint(static_cast<ULong>(index), m_vPoints[index]);
    moved.AddParam(std::to_string(index).c_str(), Long{index});
  }
  SendNotification("ContinueDrag", &moved);
}

}  // namespace Mirevo
