#pragma once
// What the window layer's slots carry: "SubSysInit" and "SubSysShutdown" name a subsystem,
// "WndMsg" every message of the application window raw, "MouseMsg" and "KeybdMsg" the mouse and
// keyboard messages decoded. The window layer owns one record per slot and refills it before each
// notification: a listener reads it during the call and never keeps it.
#include "BaseObject.h"
#include "Notifier.h"

namespace Varnoth::Kelm {

class IKelmSubSystem;

struct CSubSystemNotificationInfo : Core::CNotificationInfo {
  static ULong CID;
  CSubSystemNotificationInfo() { m_uiCID = CID; }

  IKelmSubSystem* pSubSystem = nullptr;  // just initialised, or about to be shut down
};

struct CWndMsgNotificationInfo : Core::CNotificationInfo {
  static ULong CID;
  CWndMsgNotificationInfo() { m_uiCID = CID; }

  ULong msg = 0;
  Long wParam = 0;
  Long lParam = 0;
};

struct CMouseMsgNotificationInfo : Core::CNotificationInfo {
  enum MouseMsgType : Long {
    eLButtonDown = 0,
    eLButtonUp = 1,
    eLButtonDblClk = 2,
    eMButtonDown = 3,
    eMButtonUp = 4,
    eMButtonDblClk = 5,
    eRButtonDown = 6,
    eRButtonUp = 7,
    eRButtonDblClk = 8,
    eMouseWheel = 9,
    eMouseMove = 10,
  };

  static ULong CID;
  CMouseMsgNotificationInfo() { m_uiCID = CID; }

  // Sends every mouse message to the application window, also outside it, until released; the
  // record keeps who holds the capture for the listeners that follow.
  void MouseSetCapture(ICommon* owner);
  void MouseReleaseCapture();

  Long type = 0;
  Long x = 0;  // client coordinates; screen coordinates for the wheel
  Long y = 0;
  float wheel = 0.0f;  // notches, positive away from the user
  ULong keys = 0;      // the MK_ flags
  bool captured = false;
  ICommon* captureOwner = nullptr;
};

struct CKeybdMsgNotificationInfo : Core::CNotificationInfo {
  enum KeybdMsgType : Long { eCharacter = 0, eKeyDown = 1, eKeyUp = 2 };

  static ULong CID;
  CKeybdMsgNotificationInfo() { m_uiCID = CID; }

  Long type = 0;
  Byte key = 0;     // the virtual key, or the character
  Long lParam = 0;  // repeat count, scan code and flags, as received
};

}  // namespace Varnoth::Kelm
