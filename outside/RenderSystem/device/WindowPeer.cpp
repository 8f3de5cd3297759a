/*
 * Reads the main window's handle from the configuration and passes it on only if the platform
 * knows it as its own; null goes through both functions as null.
 */
#include "device/WindowPeer.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Platform/Window.h"

namespace Varnoth::Render {

void* FindMainWindow() {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  if (!config->ExistProperty("Kelm.hWnd")) return nullptr;
  void* window = config->GetProperty("Kelm.hWnd").GetValue<void*>();
  return window != nullptr && Platform::IsAppWindow(window) ? window : nullptr;
}

SDL_Window* NativeWindowOf(void* window) {
  return window != nullptr ? static_cast<SDL_Window*>(Platform::GetNativeWindow(window)) : nullptr;
}

}  // namespace Varnoth::Render
