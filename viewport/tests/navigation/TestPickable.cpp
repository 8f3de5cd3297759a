/*
 * Answers picks of a cube with switchable results and records the events delivered to it. Rays go
 * through the base class's test, while a rectangle is tested against the projected centre of the
 * bounding box alone.
 */
#include "TestPickable.h"

#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"

namespace NavigationTesting {

using Varnoth::Math::CPoint2f;
using Varnoth::Math::CPoint3f;

CTestPickable::CTestPickable(std::string name, float halfSize) : m_name(std::move(name)) {
  m_boundingBox = Varnoth::Math::CAABBox({-halfSize, -halfSize, -halfSize}, {halfSize, halfSize, halfSize});
}

bool CTestPickable::IntersectRay(Mirevo::HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                                 const CPoint2f& pixel, Mirevo::ViewportEvent3D* event) {
  if (!answersRays || !CBaseSensitive::IntersectRay(hits, origin, direction, pixel, event)) return false;
  // Repeats the last hit in the list: hitsPerRay of 3 appends two copies, 1 or less none.
  for (int more = 1; more < hitsPerRay; ++more) hits.push_back(hits.back());
  return true;
}

// The scene graph names the content's node in the event before it asks.
bool CTestPickable::IntersectRectangle(Mirevo::HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                                       Mirevo::ViewportEvent3D* event) {
  if (!answersRectangles || event == nullptr || event->node == nullptr || event->camera == nullptr) return false;
  const CPoint3f centre = Varnoth::Math::TransformPoint(*event->node->GetWorldTransform(), m_boundingBox.GetCenter());
  CPoint2f seen;
  event->camera->GetProjectedPoint(centre, seen);
  // corner1 holds the smaller x but the larger y: from (10, 50) to (30, 20), a centre at (20, 35)
  // is hit, and one on the edge counts too.
  if (seen.x < corner1.x || seen.x > corner2.x || seen.y > corner1.y || seen.y < corner2.y) return false;
  hits.emplace_back(0.0f, static_cast<Mirevo::ISensitive*>(this));
  return true;
}

void CTestPickable::NotifyEvent(Mirevo::ViewportEvent3D* event) {
  // Stored by value, so the record outlives the event.
  received.push_back({event->eventType, event->State(), event->rayOrigin, event->rayDirection});
}

}  // namespace NavigationTesting
