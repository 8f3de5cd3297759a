// SDL's joysticks, real or virtual, as the controllers' default back-end.
#include <SDL.h>

#include <map>

#include "ControllerBackEnds.h"

namespace Varnoth::Platform {

namespace {

// Opens joysticks on demand and keeps the handles by index until Close. Open and Describe both go
// through Joystick, so describing a controller also leaves it open.
class CSdlControllers final : public IControllerBackEnd {
public:
  // Starts the joystick subsystem if need be; when that fails there are simply no controllers.
  int CountAttached() override { return Start() ? SDL_NumJoysticks() : 0; }

  ControllerLayout Describe(int index) override {
    ControllerLayout layout;
    SDL_Joystick* joystick = Joystick(index);
    if (joystick == nullptr) return layout;
    const char* name = SDL_JoystickName(joystick);
    // SDL may have no name for a joystick, and a std::string must not be built from null.
    layout.name = name != nullptr ? name : "Joystick";
    layout.axes = SDL_JoystickNumAxes(joystick);
    layout.hats = SDL_JoystickNumHats(joystick);
    layout.buttons = SDL_JoystickNumButtons(joystick);
    return layout;
  }

  bool Open(int index) override { return Joystick(index) != nullptr; }

  void Close(int index) override {
    auto open = m_open.find(index);
    if (open == m_open.end()) return;
    SDL_JoystickClose(open->second);
    m_open.erase(open);
  }

  bool Read(int index, ControllerReading& reading) override {
    auto open = m_open.find(index);
    // Read never opens anything itself, so an index that was not opened, or was closed, fails
    // here.
    if (open == m_open.end()) return false;
    SDL_Joystick* joystick = open->second;
    // Refreshes SDL's values first; without it the getters would return those of the last update.
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick)) return false;
    // Bounded by both the joystick and the reading's array; entries beyond the joystick's own
    // count keep what the caller put there.
    for (int n = 0; n < SDL_JoystickNumAxes(joystick) && n < static_cast<int>(kJoyAxes); ++n) {
      reading.axes[n] = SDL_JoystickGetAxis(joystick, n);
    }
    for (int n = 0; n < SDL_JoystickNumHats(joystick) && n < static_cast<int>(kJoyPovs); ++n) {
      reading.hats[n] = SDL_JoystickGetHat(joystick, n);
    }
    for (int n = 0; n < SDL_JoystickNumButtons(joystick) && n < static_cast<int>(kJoyButtons); ++n) {
      reading.buttons[n] = SDL_JoystickGetButton(joystick, n);
    }
    return true;
  }

private:
  // Checks first, so a subsystem that is already running is not started again.
  static bool Start() { return SDL_WasInit(SDL_INIT_JOYSTICK) != 0 || SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }

  // Returns the stored handle or opens and stores a new one; null is not stored, so a later call
  // tries again.
  SDL_Joystick* Joystick(int index) {
    if (auto open = m_open.find(index); open != m_open.end()) return open->second;
    if (!Start()) return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick != nullptr) m_open[index] = joystick;
    return joystick;
  }

  std::map<int, SDL_Joystick*> m_open;
};

IControllerBackEnd* g_chosen = nullptr;

}  // namespace

// Null goes back to SDL. The pointer is not owned, so the back-end must outlive its use here.
void SetControllerBackEnd(IControllerBackEnd* backEnd) { g_chosen = backEnd; }

namespace Detail {

IControllerBackEnd& CurrentControllerBackEnd() {
  static CSdlControllers sdl;
  return g_chosen != nullptr ? *g_chosen : sdl;
}

}  // namespace Detail
}  // namespace Varnoth::Platform
