/*
 * Logs focus changes and handled events under the object's label, and decides rectangle picks from
 * a single projected point, the origin of the event's node in the world. The cube's extent plays
 * no part there: a rectangle over a corner alone misses it.
 */
#include "DeskPickable.h"

#include <algorithm>

#include "DeskLog.h"
#include "Mirevo/HitTestInfo.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "StandInLog.h"

namespace Mirevo::DeskTesting {

void CDeskPickable::AcquireFocus(Varnoth::Long focusMode) {
  StandIn::Log("focus %s mode %ld", Label().c_str(), static_cast<long>(focusMode));
}

void CDeskPickable::LoseFocus() { StandIn::Log("lost %s", Label().c_str()); }

void CDeskPickable::NotifyEvent(ViewportEvent3D* event) {
  StandIn::Log("handled %s %s state %ld ray %s", Label().c_str(), event->eventType.c_str(),
               static_cast<long>(event->State()), RayText(event->rayOrigin, event->rayDirection).c_str());
}

bool CDeskPickable::IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                                       ViewportEvent3D* event) {
  if (event == nullptr || event->camera == nullptr || event->node == nullptr) return false;
  const Varnoth::Math::CTransformf* world = event->node->GetWorldTransform();
  // A node without a world transform counts as standing at the world origin.
  const CPoint3f centre = world != nullptr ? world->translation : CPoint3f{};
  CPoint2f screen;
  event->camera->GetProjectedPoint(centre, screen);
  // The corners may come in either order, and the edges count: x corners 300 and 100 hold a centre
  // at 100.
  const bool inside = screen.x >= std::min(corner1.x, corner2.x) && screen.x <= std::max(corner1.x, corner2.x) &&
                      screen.y >= std::min(corner1.y, corner2.y) && screen.y <= std::max(corner1.y, corner2.y);
  if (inside) hits.emplace_back(0.0f, static_cast<ISensitive*>(this));
  return inside;
}

}  // namespace Mirevo::DeskTesting
