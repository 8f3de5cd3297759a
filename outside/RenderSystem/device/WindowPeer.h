#pragma once
// The main window that "Kelm.hWnd" holds, and the SDL window behind it.
struct SDL_Window;

namespace Varnoth::Render {

// Null when there is no main window.
void* FindMainWindow();
// Null for no window and for a window of the null back-end.
SDL_Window* NativeWindowOf(void* window);

}  // namespace Varnoth::Render
