/*
 * Draws one class id from the core dispatcher for each of the four grob notification info types
 * during static initialisation.
 */
#include "Voxadel/GrobNotifications.h"

namespace Varnoth::Voxadel {

ULong CGrobPropNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
ULong CGrobParentNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
ULong CGrobEventNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
ULong CGrobDestroyNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();

}  // namespace Varnoth::Voxadel
