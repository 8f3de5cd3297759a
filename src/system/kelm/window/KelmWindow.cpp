/*
 * Routes the application window's messages. Each one goes first to the current CKelm, if there is
 * one, as a raw notification. Creation, focus, closing and the size limits are then dealt with
 * here, and the rest goes to that object's HandleMessage, or to the default procedure when there
 * is no object. WM_CREATE takes the object from the creation parameter, so the window must be
 * created with a CKelm pointer there.
 */
#include "window/KelmWindow.h"

#include "ConfigSystem.h"
#include "ICommand.h"
#include "Kernel.h"
#include "Platform/Window.h"
#include "run/Kelm.h"

namespace Varnoth::Kelm {

namespace {

CKelm* g_currentKelm = nullptr;

}  // namespace

void ReportFocusToApplication(bool focused) {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  ICommand* onFocus = nullptr;
  if (config.ExistProperty(kOnFocusKey)) {
    onFocus = static_cast<ICommand*>(config.GetProperty(kOnFocusKey).GetInterface(ICommand::iid));
  }
  // The flag changes before the command runs, so a command that reads it sees the new state.
  if (config.ExistProperty(kWndActiveKey)) config.GetProperty(kWndActiveKey).SetValue(focused);
  if (onFocus != nullptr) onFocus->Exec(focused ? "OnFocus true" : "OnFocus false");
}

CKelm* GetCurrentKelm() { return g_currentKelm; }

void SetCurrentKelm(CKelm* kelm) { g_currentKelm = kelm; }

bool RegisterKelmWindowClass() {
  Platform::WindowClass windowClass;
  windowClass.name = kKelmWindowClass;
  windowClass.style = Platform::CS_DBLCLKS;
  windowClass.procedure = KelmWindowProcedure;
  windowClass.cursor = Platform::GetStandardCursor(Platform::StandardCursor::Arrow);
  return Platform::RegisterWindowClass(windowClass);
}

void UnregisterKelmWindowClass() { Platform::UnregisterWindowClass(kKelmWindowClass); }

Platform::MessageResult KelmWindowProcedure(Platform::WindowHandle window, std::uint32_t message,
                                            Platform::MessageWParam wParam, Platform::MessageLParam lParam) {
  using namespace Platform;
  // Read once, before the switch: WM_CREATE is notified to the previous object, if any, and
  // WM_CLOSE can still reach the object after clearing the pointer.
  CKelm* kelm = g_currentKelm;
  if (kelm != nullptr) kelm->NotifyWindowMessage(message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      g_currentKelm = static_cast<CKelm*>(reinterpret_cast<const CreationInfo*>(lParam)->creationParameter);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      ReportFocusToApplication(message == WM_SETFOCUS);
      return 0;
    case WM_CLOSE:
      // Cleared before the window is destroyed, so messages that arrive during destruction no
      // longer reach the object.
      g_currentKelm = nullptr;
      if (kelm != nullptr) kelm->ForgetWindow();
      DestroyAppWindow(window);
      PostQuit(0);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MinMaxInfo*>(lParam);
      limits->minTrackSize = ScreenPoint{100, 100};
      return DefaultWindowProcedure(window, message, wParam, lParam);
    }
    default:
      if (kelm == nullptr) return DefaultWindowProcedure(window, message, wParam, lParam);
      return kelm->HandleMessage(window, message, wParam, lParam);
  }
}

}  // namespace Varnoth::Kelm
