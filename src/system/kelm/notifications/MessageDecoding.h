#pragma once
// Which window messages the window layer publishes decoded, and how their parameters read.
#include <cstdint>

#include "Kelm/KelmNotifications.h"
#include "Platform/Messages.h"

namespace Varnoth::Kelm {

bool IsMouseMessage(std::uint32_t message);
// WM_SYSCHAR is not among them: Alt combinations give no character notification.
bool IsKeyboardMessage(std::uint32_t message);

// Fills type, position, wheel and keys; the capture fields keep their values.
void DecodeMouseMessage(CMouseMsgNotificationInfo& info, std::uint32_t message, Platform::MessageWParam wParam,
                        Platform::MessageLParam lParam);
void DecodeKeyboardMessage(CKeybdMsgNotificationInfo& info, std::uint32_t message, Platform::MessageWParam wParam,
                           Platform::MessageLParam lParam);

}  // namespace Varnoth::Kelm
