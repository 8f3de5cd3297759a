/*
 * Turns each notification into one log line. The constructor subscribes the probe to a slot, and
 * from then on Notify picks the wording by the record's class id and puts the stored prefix in
 * front. Records are only read.
 */
#include "SlotProbe.h"

#include "DeskLog.h"
#include "Kelm/KelmNotifications.h"
#include "Mirevo/ViewportNotificationInfo.h"
#include "StandInLog.h"

namespace Mirevo::DeskTesting {

using namespace Varnoth;

CSlotProbe::CSlotProbe(Core::INotifier* notifier, const char* slot, ULong priority, std::string prefix)
    : m_prefix(std::move(prefix)) {
  notifier->AddListener(slot, this, static_cast<Core::INotifier::ListenerPriority>(priority));
}

Core::INotifyListener::ListenerRetInfo CSlotProbe::Notify(const FastString&, Core::INotifier*,
                                                          Core::CNotificationInfo* info) {
  if (info == nullptr) {
    StandIn::Log("%s no record", m_prefix.c_str());
  } else if (info->m_uiCID == CViewportNotificationInfo::CID) {
    // The cast is unchecked; the class id compared just above is what makes it valid, so a new
    // record type needs its own id test first.
    const auto* record = static_cast<const CViewportNotificationInfo*>(info);
    StandIn::Log("%s state %ld position %.4f %.4f ray %s", m_prefix.c_str(), static_cast<long>(record->state),
                 static_cast<double>(record->position.x), static_cast<double>(record->position.y),
                 RayText(record->rayOrigin, record->rayDirection).c_str());
  } else if (info->m_uiCID == Kelm::CMouseMsgNotificationInfo::CID) {
    const auto* message = static_cast<const Kelm::CMouseMsgNotificationInfo*>(info);
    StandIn::Log("%s type %ld at %ld %ld", m_prefix.c_str(), static_cast<long>(message->type),
                 static_cast<long>(message->x), static_cast<long>(message->y));
  } else {
    // Any other class is logged by id alone, since its fields are unknown here.
    StandIn::Log("%s foreign record %lu", m_prefix.c_str(), static_cast<unsigned long>(info->m_uiCID));
  }
  return eContinue;
}

}  // namespace Mirevo::DeskTesting
