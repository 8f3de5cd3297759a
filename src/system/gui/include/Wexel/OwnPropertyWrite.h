#pragma once
// Which of its own grob's properties a "SetProp" notification reports written.
#include "Notifier.h"
#include "Voxadel/GrobNotifications.h"

namespace Varnoth::Wexel {

// Raised while a widget writes one of its own properties, so that the write's notification is not
// taken for one from outside; lowered also when the write fails.
class COwnWriteScope {
public:
  explicit COwnWriteScope(bool& writing) : m_writing(writing) { m_writing = true; }
  ~COwnWriteScope() { m_writing = false; }
  COwnWriteScope(const COwnWriteScope&) = delete;
  COwnWriteScope& operator=(const COwnWriteScope&) = delete;

private:
  bool& m_writing;
};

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
