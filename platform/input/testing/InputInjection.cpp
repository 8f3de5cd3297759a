#include "InputInjection.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "../InputDeviceRegistry.h"

namespace Varnoth::Platform::Testing {

namespace {

void Feed(const SDL_Event& event) { Detail::DeliverInputEvent(event); }

}  // namespace

void InjectKey(const char* keyName, bool down, std::uint32_t tick, bool repeat) {
  SDL_Scancode scancode = SDL_GetScancodeFromName(keyName);
  if (scancode == SDL_SCANCODE_UNKNOWN) throw std::invalid_argument(std::string("no key named ") + keyName);
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.timestamp = tick;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  Feed(event);
}

void InjectMouseMotion(int dx, int dy, std::uint32_t tick) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.timestamp = tick;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  Feed(event);
}

void InjectMouseButton(int button, bool down, std::uint32_t tick) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.timestamp = tick;
  event.button.button = static_cast<Uint8>(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  Feed(event);
}

void InjectMouseWheel(int notches, std::uint32_t tick) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.timestamp = tick;
  event.wheel.y = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Feed(event);
}

}  // namespace Varnoth::Platform::Testing
