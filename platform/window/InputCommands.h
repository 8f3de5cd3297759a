#pragma once
// One input command of the input script ("move 10 20", "key down A", ...; the format is described
// in Platform/Window.h) as the desktop events it stands for, aimed at the first window.
#include <string>
#include <vector>

union SDL_Event;

namespace Varnoth::Platform::Detail {

// False with `error` set for a command that is not valid, or when there is no window to aim at.
// The events carry the current tick.
bool ParseInputCommand(const std::string& command, std::vector<SDL_Event>& events, std::string& error);

}  // namespace Varnoth::Platform::Detail
