// The records' class ids, taken in this order when the library is loaded.
#include "Kelm/KelmNotifications.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Platform/Window.h"

namespace Varnoth::Kelm {

// Definitions in one source file are initialised from top to bottom, so moving a line changes
// which class gets which id.
ULong CSubSystemNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
ULong CWndMsgNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
ULong CMouseMsgNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();
ULong CKeybdMsgNotificationInfo::CID = Core::CNotificationCIDDispatcher::GetCID();

// The record notes the capture and its owner even when no window handle is published; just the
// platform call is skipped then.
void CMouseMsgNotificationInfo::MouseSetCapture(ICommon* owner) {
  captured = true;
  captureOwner = owner;
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (config.ExistProperty("Kelm.hWnd")) Platform::SetMouseCapture(config.GetProperty("Kelm.hWnd").GetValue<void*>());
}

// Needs no window handle and does not check who took the capture.
void CMouseMsgNotificationInfo::MouseReleaseCapture() {
  captured = false;
  captureOwner = nullptr;
  Platform::ReleaseMouseCapture();
}

}  // namespace Varnoth::Kelm
