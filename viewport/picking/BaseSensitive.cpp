/*
 * Gives pickable objects their shared behaviour. Picks go to the intersector if one is set, and a
 * ray falls back on the bounding box; the hits found are appended to the caller's list.
 * Notifications go out to the connected objects, and the node content swap puts this object's own
 * render client in place of the content given.
 */
#include "Mirevo/BaseSensitive.h"

namespace Mirevo {

using namespace Varnoth;

const char* CBaseSensitive::GetName() { return "CBaseSensitive"; }

ULong CBaseSensitive::GetImplID() { return static_cast<ULong>(-1); }

void CBaseSensitive::SetHandler(AutoPtr<I3DEventHandler> handler) { m_handler = handler; }

// A locked object offers no handler, even if one was set; an unlocked one without a handler of its
// own handles its events itself.
AutoPtr<I3DEventHandler> CBaseSensitive::GetHandler() {
  if (m_locked) return nullptr;
  if (m_handler != nullptr) return m_handler;
  return static_cast<I3DEventHandler*>(this);
}

bool CBaseSensitive::IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                                  const CPoint2f& pixel, ViewportEvent3D* event) {
  if (m_intersector != nullptr) {
    // Collected apart, so the result speaks for this object alone: with two hits already in the
    // caller's list and none found here, it is false.
    HitList own;
    m_intersector->IntersectRay(own, origin, direction, pixel, event);
    hits.insert(hits.end(), own.begin(), own.end());
    return !own.empty();
  }
  if (!m_boundingBox.IsValid() || !m_boundingBox.IntersectRay(origin, direction)) return false;
  // A hit on the box is recorded at distance 0, not at the distance along the ray.
  hits.emplace_back(0.0f, static_cast<ISensitive*>(this));
  return true;
}

bool CBaseSensitive::IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                                        ViewportEvent3D* event) {
  // The bounding box serves rays only.
  if (m_intersector == nullptr) return false;
  HitList own;
  m_intersector->IntersectRectangle(own, corner1, corner2, event);
  hits.insert(hits.end(), own.begin(), own.end());
  return !own.empty();
}

void CBaseSensitive::ConnectObject(INotifyGenerator* other) { m_connectedObjects.Add(other); }

void CBaseSensitive::DisconnectObject(INotifyGenerator* other) { m_connectedObjects.Remove(other); }

void CBaseSensitive::SendNotification(const char* name, CNotificationParameters* params) {
  m_connectedObjects.DeliverLastToFirst([&](INotifyGenerator& receiver) { receiver.GetNotification(name, params); });
}

void CBaseSensitive::SetCoordRefMode(EditionModeCoordRef mode, const Math::CTransformf& transform) {
  m_coordRefTransform = transform;
  m_coordRefMode = mode;
}

EditionModeCoordRef CBaseSensitive::GetCoordRefMode(Math::CTransformf& transform) {
  transform = m_coordRefTransform;
  return m_coordRefMode;
}

void CBaseSensitive::ChangeNodeContent(IRenderSystemClient* content) {
  m_nodeContent.ChangeNodeContent(content, OwnRenderClient());
}

void CBaseSensitive::RestoreContent() { m_nodeContent.RestoreContent(static_cast<ISensitive*>(this)); }

Render::IRenderSystemClient* CBaseSensitive::OwnRenderClient() {
  // Asked for at run time, because a derived class such as CMesh2Sensitive adds this interface.
  return static_cast<IRenderSystemClient*>(GetInterface(IRenderSystemClient::iid));
}

}  // namespace Mirevo
