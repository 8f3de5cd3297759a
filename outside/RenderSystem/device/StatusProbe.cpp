#include "device/StatusProbe.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>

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
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return IRenderSystem::eStatusNoContext;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  Long status = IRenderSystem::eStatusNoContext;
  if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
    std::string why;
    std::unique_ptr<CGLDevice> device = CreateWindowDevice(window, why);
    status = StatusOf(device);
    device.reset();
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
