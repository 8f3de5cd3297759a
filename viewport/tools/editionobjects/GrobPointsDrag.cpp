// The control points' drag on the coordinate-reference plane through the grabbed point. The plane
// and the pointer's ray are in the world; the points are in the frame of the press's node, so a
// moved point's world place goes back through that node's inverse.
#include <optional>

#include "Math/Inverse.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "curves/points/NearestHit.h"
#include "picking/RayPlane.h"
#include "tools/editionobjects/GrobPointsCollection.h"
#include "tools/editionobjects/ViewportRecord.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

constexpr float kThresholdGrowth = 1.001f;

}  // namespace

void CGrobPointsCollection::StartDrag(const CViewportNotificationInfo& event) {
  m_pressNodeWorld = NodeWorldTransform(event);
  m_savedPositions.clear();
  for (std::int32_t index : m_selection) m_savedPositions.push_back(m_points[index]);
  const std::int32_t grabbed =
      NearestHit(m_hits, event.rayOrigin, [this](std::int32_t hit) { return WorldPoint(hit, m_pressNodeWorld); });
  m_dragStart = WorldPoint(grabbed, m_pressNodeWorld);
  ComputePlaneFrame(m_dragStart);
  m_planeConstant = -Math::Dot(PlaneNormal(), m_dragStart);
}

// Points move only while the pointer is at least the threshold away from the drag start; each
// event closer than it lowers the threshold to just above its distance.
void CGrobPointsCollection::Drag(const CViewportNotificationInfo& event) {
  if (m_selection.empty()) return;
  const std::optional<CPoint3f> onPlane =
      IntersectRayPlane({PlaneNormal(), m_planeConstant}, event.rayOrigin, event.rayDirection);
  if (!onPlane) return;
  const CPoint3f delta = *onPlane - m_dragStart;
  const float distance = Math::Length(delta);
  if (distance < m_dragThreshold) {
    m_dragThreshold = distance * kThresholdGrowth;
    return;
  }
  const CTransformf toNode = Math::Inverse(m_pressNodeWorld);
  for (size_t k = 0; k < m_selection.size() && k < m_savedPositions.size(); ++k) {
    const std::int32_t index = m_selection[k];
    m_points[index] = Math::TransformPoint(toNode, Math::TransformPoint(m_pressNodeWorld, m_savedPositions[k]) + delta);
    m_sprites.SetPoint(static_cast<ULong>(index), m_points[index]);
  }
  Send(m_updateSlot, m_hit);
}

}  // namespace Mirevo
