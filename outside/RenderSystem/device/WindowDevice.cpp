#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "Platform/Window.h"
#include "device/GLDevice.h"

namespace Varnoth::Render {
namespace {

class CWindowDevice : public CGLDevice {
public:
  CWindowDevice(SDL_Window* window, void* appWindow, SDL_GLContext context)
      : m_window(window), m_appWindow(appWindow), m_context(context) {}
  ~CWindowDevice() override {
    // The window may be gone already, and the context with it no longer current.
    if (IsCurrent()) SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
  }
  void Swap() override { SDL_GL_SwapWindow(m_window); }
  void GetDrawableSize(int& width, int& height) override { SDL_GL_GetDrawableSize(m_window, &width, &height); }
  bool IsOnScreen() const override { return true; }
  bool IsCurrent() const override { return SDL_GL_GetCurrentContext() == m_context; }
  void SizeWindow(int width, int height, bool windowed) override {
    if (m_appWindow == nullptr) return;
    // Full screen covers the desktop; the back buffer keeps the settings' size and is scaled.
    Platform::SetAppWindowSize(m_appWindow, width, height);
    Platform::SetAppWindowFullscreen(m_appWindow, !windowed);
  }

private:
  SDL_Window* m_window;
  void* m_appWindow;
  SDL_GLContext m_context;
};

}  // namespace

std::unique_ptr<CGLDevice> CreateWindowDevice(SDL_Window* window, void* appWindow, std::string& why) {
  // The window was made with these attributes; SDL reads them again for the context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    why = std::string("SDL_GL_CreateContext (OpenGL 3.3 core) failed: ") + SDL_GetError();
    return nullptr;
  }
  if (SDL_GL_MakeCurrent(window, context) != 0) {
    why = std::string("SDL_GL_MakeCurrent failed: ") + SDL_GetError();
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  // Frames are paced by the frame loop, not by the display.
  SDL_GL_SetSwapInterval(0);
  return std::make_unique<CWindowDevice>(window, appWindow, context);
}

bool OffScreenRequested() {
  const char* mode = std::getenv("VARNOTH_RENDER");
  return mode != nullptr && std::strcmp(mode, "egl") == 0;
}

}  // namespace Varnoth::Render
