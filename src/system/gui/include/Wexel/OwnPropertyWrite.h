#pragma once
// Which of its own grob's properties a "SetProp" notification reports written.
#include "Notifier.h"
#include "Voxadel/GrobNotifications.h"

namespace Varnoth::Wexel {

// The written property's handle; 0 for any other notification, and for a write to another grob.
inline ULong OwnPropertyWritten(const FastString& key, Voxadel::IGrob* grob, Core::CNotificationInfo* info) {
  if (grob == nullptr || !(key == FastString("SetProp")) || info == nullptr ||
      info->m_uiCID != Voxadel::CGrobPropNotificationInfo::CID) {
    return 0;
  }
  auto* written = static_cast<Voxadel::CGrobPropNotificationInfo*>(info);
  return written->m_pGrob == grob ? written->m_uiHandle : 0;
}

}  // namespace Varnoth::Wexel
