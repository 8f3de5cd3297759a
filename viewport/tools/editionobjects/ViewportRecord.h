#pragma once
// The edition objects act only on a viewport's event records; anything else sent to them is ignored.
#include "Mirevo/ViewportNotificationInfo.h"

namespace Mirevo {

inline const CViewportNotificationInfo* ViewportRecord(Varnoth::Core::CNotificationInfo* info) {
  if (info == nullptr || info->m_uiCID != CViewportNotificationInfo::CID) return nullptr;
  return static_cast<const CViewportNotificationInfo*>(info);
}

}  // namespace Mirevo
