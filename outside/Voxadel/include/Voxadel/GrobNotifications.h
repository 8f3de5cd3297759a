#pragma once
// The records a grob's notifier sends. Each type's class id is handed out when the library loads.
#include "Notifier.h"

namespace Varnoth::Voxadel {

class IGrob;
class IGrobContainer;

struct CGrobNotificationInfo : Core::CNotificationInfo {
  IGrob* m_pGrob = nullptr;
};

// "SetProp" and "RemProp": the property written or about to be removed.
struct CGrobPropNotificationInfo : CGrobNotificationInfo {
  static ULong CID;
  ULong m_uiHandle = 0;
  const char* m_szName = "";
};

// "SetParent": the container the grob left (or null) and the one it is in now (or null).
struct CGrobParentNotificationInfo : CGrobNotificationInfo {
  static ULong CID;
  IGrobContainer* m_pOldParent = nullptr;
  IGrobContainer* m_pNewParent = nullptr;
};

// The slot named after a thrown event.
struct CGrobEventNotificationInfo : CGrobNotificationInfo {
  static ULong CID;
  ULong m_uiEventID = 0;
  const char* m_szEventName = "";
  Long m_lParameter = 0;
};

// "GrobDestroy": sent once, when the last reference goes, while the grob is still whole.
struct CGrobDestroyNotificationInfo : CGrobNotificationInfo {
  static ULong CID;
};

}  // namespace Varnoth::Voxadel
