/*
 * Turns a window mouse message type and the button-held flag into one of six constant records,
 * from which the viewport takes the event's name and state and its change of mouse capture.
 */
#include "events/MouseEvents.h"

#include "Kelm/KelmNotifications.h"

namespace Mirevo {

using Varnoth::Kelm::CMouseMsgNotificationInfo;
using namespace Varnoth::Tactor;

const MouseEvent* MouseEventOf(Varnoth::Long messageType, bool buttonHeld) {
  // Static, so the returned pointer stays valid after the call and the caller frees nothing.
  static constexpr MouseEvent kLeftDown{"Fire", eStateStartPress, ButtonChange::ePress};
  static constexpr MouseEvent kLeftUp{"Fire", eStateEndPress, ButtonChange::eRelease};
  static constexpr MouseEvent kRightDown{"Change", eStateStartPress, ButtonChange::ePress};
  static constexpr MouseEvent kRightUp{"Change", eStateEndPress, ButtonChange::eRelease};
  static constexpr MouseEvent kDrag{"MouseXMove", eStatePressed, ButtonChange::eNone};
  static constexpr MouseEvent kHover{"MouseXMove", eStateNone, ButtonChange::eNone};
  switch (messageType) {
    case CMouseMsgNotificationInfo::eLButtonDown: return &kLeftDown;
    case CMouseMsgNotificationInfo::eLButtonUp: return &kLeftUp;
    case CMouseMsgNotificationInfo::eRButtonDown: return &kRightDown;
    case CMouseMsgNotificationInfo::eRButtonUp: return &kRightUp;
    // OnMouse passes the flag as it stood before this message; neither record changes it.
    case CMouseMsgNotificationInfo::eMouseMove: return buttonHeld ? &kDrag : &kHover;
    // On null, OnMouse returns eContinue before it touches the button flag or the capture.
    default: return nullptr;
  }
}

}  // namespace Mirevo
