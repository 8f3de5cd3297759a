#pragma once
// A current OpenGL 3.3 core context and the place its frames go: an SDL window, or nothing at all
// when drawing off-screen through EGL.
#include <memory>
#include <string>

struct SDL_Window;

namespace Varnoth::Render {

class CGLDevice {
public:
  virtual ~CGLDevice() = default;
  // Shows the default framebuffer's contents; nothing to do off-screen.
  virtual void Swap() = 0;
  // The size of what Swap shows, in pixels; 0 by 0 off-screen.
  virtual void GetDrawableSize(int& width, int& height) = 0;
  virtual bool IsOnScreen() const = 0;
  // Sizes the window (when there is one) and sets it windowed or desktop full-screen.
  virtual void SizeWindow(int width, int height, bool windowed) = 0;
  // False once something else took the context away (destroying the window does).
  virtual bool IsCurrent() const = 0;
};

// Off-screen, no display needed. Null with `why` filled when no 3.3 core context can be made.
std::unique_ptr<CGLDevice> CreateEglDevice(std::string& why);
// On an SDL window; null with `why` filled when no 3.3 core context can be made on it. Sizing goes
// through the platform's window `appWindow`, so that its owner hears of it; none without one.
std::unique_ptr<CGLDevice> CreateWindowDevice(SDL_Window* window, void* appWindow, std::string& why);

// True when VARNOTH_RENDER asks for off-screen drawing.
bool OffScreenRequested();

}  // namespace Varnoth::Render
