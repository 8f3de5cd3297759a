#include "device/WindowPeer.h"

namespace Varnoth::Render {

// The window layer offers no native peer yet: drawing goes off-screen.
SDL_Window* FindMainSdlWindow() { return nullptr; }

}  // namespace Varnoth::Render
