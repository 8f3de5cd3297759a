/*
 * Answers a "Fire" event in state 1 by casting its ray at the meshes under the root and logging
 * the face met, or none.
 */
#include "FireCollider.h"

#include "Kernel.h"
#include "Mirevo/IMeshCollider.h"
#include "Mirevo/ViewportEvent3D.h"
#include "StandInLog.h"

namespace Mirevo::DeskTesting {

using namespace Varnoth;

namespace {

constexpr ULong kHLCollider = 821534;

}  // namespace

// The collider is made and built anew for each call, so no earlier placement of the nodes carries
// over.
std::optional<ULong> ColliderFace(ISceneGraphNode* root, const Math::CPoint3f& origin, const Math::CPoint3f& direction) {
  AutoPtr<IMeshCollider> collider(Core::CKernel::GetInstance().CreateObject(kHLCollider));
  collider->AddNode(root);
  collider->Build(true, true);
  CollisionFace face;
  if (!collider->Collide(origin, direction) || !collider->GetClosestFace(face)) return std::nullopt;
  return face.faceIndex;
}

bool CFireCollider::ProcessEvent(ViewportEvent3D* event) {
  if (event->eventType != "Fire" || event->State() != 1) return false;
  if (const std::optional<ULong> face = ColliderFace(m_root, event->rayOrigin, event->rayDirection)) {
    StandIn::Log("fire face %lu", static_cast<unsigned long>(*face));
  } else {
    StandIn::Log("fire face none");
  }
  // False even after a logged press, the same answer as for an event it ignores.
  return false;
}

}  // namespace Mirevo::DeskTesting
