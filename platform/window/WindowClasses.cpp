/*
 * Forwards window class calls to the registry and the standard cursor call to the back-end,
 * keeping no state of its own.
 */
#include "Platform/Window.h"
#include "WindowBackEnd.h"
#include "WindowRegistry.h"

namespace Varnoth::Platform {

bool RegisterWindowClass(const WindowClass& windowClass) { return Detail::Registry().AddClass(windowClass); }

bool UnregisterWindowClass(const char* name) { return Detail::Registry().RemoveClass(name); }

CursorHandle GetStandardCursor(StandardCursor kind) { return Detail::BackEnd().GetStandardCursor(kind); }

}  // namespace Varnoth::Platform
