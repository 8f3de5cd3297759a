#pragma once
// The commands of the application's panels, named as the widgets that run them: "ModeGarment",
// "ModeMakeUp", "Undo", "Redo" and "Quit". Each catches the CException it raises, shows the
// description in the modal alert and changes nothing else (escaping a GUI handler it would end the
// program). Beside them, the console command "Mirevo.App.ShowConsole".
#include <string>

namespace Mirevo::App {

// Runs the command of that name; false when no command has it (nothing happens then).
bool RunAppCommand(const std::string& name);

// The console command that shows the console window.
constexpr const char* kShowConsoleKey = "Mirevo.App.ShowConsole";
// Publishes kShowConsoleKey; a second call changes nothing.
void RegisterConsoleCommands();
// Removes it; nothing when it is not published.
void UnregisterConsoleCommands();

}  // namespace Mirevo::App
