/*
 * Lets tests act as keyboard, mouse and game controller. Keys, motion, buttons and the wheel are
 * built as SDL events and go through Feed straight to the input devices, without SDL's event
 * queue. Controllers are SDL virtual joysticks: attach one, set its values by the returned index,
 * and detach them all at the end.
 */
#include "InputInjection.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "../../window/InputFeed.h"

namespace Varnoth::Platform::Testing {

namespace {

// The entry the window's pump uses for every event.
void Feed(const SDL_Event& event) { Detail::FeedInputDevices(event); }

}  // namespace

void InjectKey(const char* keyName, bool down, std::uint32_t tick, bool repeat) {
  SDL_Scancode scancode = SDL_GetScancodeFromName(keyName);
  // An unknown name throws, since the keyboard device would silently ignore such a key and the
  // test would miss its typing error.
  if (scancode == SDL_SCANCODE_UNKNOWN) throw std::invalid_argument(std::string("no key named ") + keyName);
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.timestamp = tick;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  // CKeyboardDevice drops repeats, so passing true checks that no record appears.
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  Feed(event);
}

// A single event carries both axes; CMouseDevice makes a record for each that is not zero, X
// before Y, with the same tick.
void InjectMouseMotion(int dx, int dy, std::uint32_t tick) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.timestamp = tick;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  Feed(event);
}

// Takes SDL's button numbers, so 3 is the right button, which the mouse device reports as index 1.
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
  // With the normal direction the sign is kept: 2 notches arrive as 2 * kWheelNotch.
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Feed(event);
}

}  // namespace Varnoth::Platform::Testing

#include <map>

namespace Varnoth::Platform::Testing {

namespace {

// Open handles by joystick index; the setters need the handle and detaching needs the index.
std::map<int, SDL_Joystick*>& VirtualControllers() {
  static std::map<int, SDL_Joystick*> controllers;
  return controllers;
}

SDL_Joystick* VirtualController(int controller) {
  auto found = VirtualControllers().find(controller);
  if (found == VirtualControllers().end()) throw std::invalid_argument("no such virtual controller");
  return found->second;
}

}  // namespace

// Returns the joystick index that the setters take, or -1 when SDL cannot start, attach or open.
int AttachVirtualController(int axes, int buttons, int hats) {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
  if (index < 0) return -1;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (joystick == nullptr) return -1;
  VirtualControllers()[index] = joystick;
  return index;
}

void SetVirtualAxis(int controller, int axis, std::int16_t value) {
  // SDL applies virtual values at its next joystick update, which the SDL back-end makes at the
  // start of each read. Hats and buttons work the same way.
  SDL_JoystickSetVirtualAxis(VirtualController(controller), axis, value);
}

void SetVirtualHat(int controller, int hat, std::uint8_t hatBits) {
  SDL_JoystickSetVirtualHat(VirtualController(controller), hat, hatBits);
}

void SetVirtualButton(int controller, int button, bool down) {
  SDL_JoystickSetVirtualButton(VirtualController(controller), button, down ? 1 : 0);
}

void DetachVirtualControllers() {
  // From the last, so that the indices of those left stay valid.
  for (auto it = VirtualControllers().rbegin(); it != VirtualControllers().rend(); ++it) {
    SDL_JoystickClose(it->second);
    SDL_JoystickDetachVirtual(it->first);
  }
  // The handles are closed by now, so a setter called later throws instead of using one of them.
  VirtualControllers().clear();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace Varnoth::Platform::Testing
