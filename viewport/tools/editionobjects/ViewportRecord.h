#pragma once
// What the edition objects read of the records their tool hands them: they act only on a viewport's
// event records (anything else sent to them is ignored), and work in the frame of the record's node.
#include "Math/Transform.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportNotificationInfo.h"

namespace Mirevo {

inline const CViewportNotificationInfo* ViewportRecord(Varnoth::Core::CNotificationInfo* info) {
  if (info == nullptr || info->m_uiCID != CViewportNotificationInfo::CID) return nullptr;
  return static_cast<const CViewportNotificationInfo*>(info);
}

// The node's world transform; a record without a node means the world.
inline Varnoth::Math::CTransformf NodeWorldTransform(const CViewportNotificationInfo& event) {
  const Varnoth::Math::CTransformf* world = event.node != nullptr ? event.node->GetWorldTransform() : nullptr;
  return world != nullptr ? *world : Varnoth::Math::CTransformf::Identity();
}

}  // namespace Mirevo
