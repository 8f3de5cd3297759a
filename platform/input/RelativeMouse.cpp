// An exclusive foreground mouse: the pointer stays with the window and only motion is reported.
#include <SDL.h>

#include "MouseDevice.h"
#include "Platform/Window.h"

namespace Varnoth::Platform::Detail {

// Nothing to hold for a window without a desktop peer (the null back-end).
void SetRelativeMouseForWindow(void* window, bool relative) {
  if (GetNativeWindow(window) == nullptr) return;
  SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
}

}  // namespace Varnoth::Platform::Detail
