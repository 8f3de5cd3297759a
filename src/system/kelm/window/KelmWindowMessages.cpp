// The window layer's side of the application window's procedure.
#include "ICommand.h"
#include "Kernel.h"
#include "Platform/Window.h"
#include "Render/IRenderSystem.h"
#include "notifications/MessageDecoding.h"
#include "run/Kelm.h"
#include "window/KelmWindow.h"

namespace Varnoth::Kelm {

using namespace Platform;

namespace {

// Commands a full-screen window does not take from the system menu.
bool IsSwallowedInFullScreen(MessageWParam command) {
  return command == SC_SIZE || command == SC_MOVE || command == SC_MAXIMIZE || command == SC_KEYMENU ||
         command == SC_MONITORPOWER;
}

// Unlike ReportFocusToApplication, this runs the command alone and leaves "Kelm.bWndActive" as it
// is.
void ReportFocusLost() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty(kOnFocusKey)) return;
  auto* onFocus = static_cast<ICommand*>(config.GetProperty(kOnFocusKey).GetInterface(ICommand::iid));
  if (onFocus != nullptr) onFocus->Exec("OnFocus false");
}

}  // namespace

// Fills the one record kept in the object and hands its address to the listeners. The next message
// overwrites it, so a listener that needs the values later must copy them.
void CKelm::NotifyWindowMessage(std::uint32_t message, MessageWParam wParam, MessageLParam lParam) {
  m_wndMsgInfo.msg = message;
  m_wndMsgInfo.wParam = static_cast<Long>(wParam);
  m_wndMsgInfo.lParam = static_cast<Long>(lParam);
  NotifyListeners(m_wndMsgSlot, &m_wndMsgInfo);
}

void CKelm::NotifyMouseMessage(std::uint32_t message, MessageWParam wParam, MessageLParam lParam) {
  DecodeMouseMessage(m_mouseMsgInfo, message, wParam, lParam);
  NotifyListeners(m_mouseMsgSlot, &m_mouseMsgInfo);
}

void CKelm::NotifyKeyboardMessage(std::uint32_t message, MessageWParam wParam, MessageLParam lParam) {
  DecodeKeyboardMessage(m_keybdMsgInfo, message, wParam, lParam);
  NotifyListeners(m_keybdMsgSlot, &m_keybdMsgInfo);
}

// Keyboard and mouse messages end here with 0 once the listeners have them, so the default
// procedure does not see them. Other messages reach it unless a case below returns first.
MessageResult CKelm::HandleMessage(WindowHandle window, std::uint32_t message, MessageWParam wParam,
                                   MessageLParam lParam) {
  if (IsKeyboardMessage(message)) {
    NotifyKeyboardMessage(message, wParam, lParam);
    return 0;
  }
  if (IsMouseMessage(message)) {
    NotifyMouseMessage(message, wParam, lParam);
    // The listeners hear of the move before the render system's cursor follows it.
    if (message == WM_MOUSEMOVE) MoveRenderSystemCursor();
    return 0;
  }
  switch (message) {
    case WM_ACTIVATEAPP:
      // A zero wParam means that the application is being deactivated. The message still goes on
      // to the default procedure.
      if (wParam == 0 && m_hasRenderSystem && IsFullScreen()) ReportFocusLost();
      break;
    case WM_SETCURSOR:
      if (m_hasRenderSystem) {
        ShowRenderSystemCursor();
        // Returning 1 tells the system that the cursor is set; the default procedure would put the
        // window class's arrow back.
        return 1;
      }
      break;
    case WM_SYSCOMMAND:
      // Returning without the default procedure is what stops the command from being carried out.
      if (IsFullScreen() && IsSwallowedInFullScreen(wParam)) return 1;
      break;
    default:
      break;
  }
  return DefaultWindowProcedure(window, message, wParam, lParam);
}

// Without the windowed property the window counts as not full screen.
bool CKelm::IsFullScreen() { return m_windowedProperty != nullptr && !m_windowedProperty->GetValue<bool>(); }

// The render system draws the cursor: the desktop's own is hidden, the render system's shown as it was.
void CKelm::ShowRenderSystemCursor() {
  SetMouseCursor(nullptr);
  m_renderSystem->ShowCursor(m_renderSystem->IsCursorShown());
}

void CKelm::MoveRenderSystemCursor() {
  if (!m_hasRenderSystem || m_windowedProperty == nullptr || m_widthProperty == nullptr || m_heightProperty == nullptr) {
    return;
  }
  ScreenPoint cursor;
  GetCursorScreenPosition(cursor);
  // A windowed position is made relative to the client area; in full screen the screen position is
  // used as it is. The render system takes fractions of the size: client point (400, 150) in 800
  // by 600 gives (0.5, 0.25).
  if (m_windowedProperty->GetValue<bool>()) ScreenToClientPoint(m_window, cursor);
  const float width = static_cast<float>(m_widthProperty->GetValue<Long>());
  const float height = static_cast<float>(m_heightProperty->GetValue<Long>());
  m_renderSystem->SetCursorPosition(static_cast<float>(cursor.x) / width, static_cast<float>(cursor.y) / height);
}

}  // namespace Varnoth::Kelm
