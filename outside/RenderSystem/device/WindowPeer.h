#pragma once
// The SDL window behind the main window that "Kelm.hWnd" holds.
struct SDL_Window;

namespace Varnoth::Render {

// Null when there is no main window or it has no SDL window (the null window back-end).
SDL_Window* FindMainSdlWindow();

}  // namespace Varnoth::Render
