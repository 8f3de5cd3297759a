/*
 * Makes a throwaway context and grades it as missing, lacking something or usable. EGL is tried
 * first; a hidden window serves only when EGL fails and off-screen drawing was not asked for.
 * Grading happens while the device lives, since it looks at the current context.
 */
#include "device/StatusProbe.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "Platform/Window.h"
#include "Render/IRenderSystem.h"
#include "device/Capabilities.h"
#include "device/GLDevice.h"

namespace Varnoth::Render {
namespace {

Long StatusOf(const std::unique_ptr<CGLDevice>& device) {
  if (device == nullptr) return IRenderSystem::eStatusNoContext;
  return FindMissingCapability().empty() ? IRenderSystem::eStatusUsable : IRenderSystem::eStatusDriverTooOld;
}

// Without EGL: a context on a hidden 1 by 1 window.
Long ProbeOnHiddenWindow() {
  // The platform sets the desktop's video up (hints, GL attributes) once for every window.
  if (!Platform::StartDesktopVideo()) return IRenderSystem::eStatusNoContext;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  Long status = IRenderSystem::eStatusNoContext;
  if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
    std::string why;
    std::unique_ptr<CGLDevice> device = CreateWindowDevice(window, nullptr, why);
    status = StatusOf(device);
    // The device goes before its window, because its destructor still uses the window to release
    // the context.
    device.reset();
    SDL_DestroyWindow(window);
  }
  return status;
}

}  // namespace

Long ProbeStatus() {
  std::string why;
  std::unique_ptr<CGLDevice> device = CreateEglDevice(why);
  if (device != nullptr || OffScreenRequested()) return StatusOf(device);
  return ProbeOnHiddenWindow();
}

}  // namespace Varnoth::Render
