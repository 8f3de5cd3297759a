#include "commands/ShowConsoleCommand.h"

#include "ControlCenter.h"
#include "ErrorHandler.h"
#include "Platform/ToolWindows.h"
#include "commands/AppCommands.h"
#include "panels/ConfigObject.h"

namespace Mirevo::App {

using namespace Varnoth;

namespace {

// The kernel's console publishes itself as the command "ExecLine"; another command object under
// that key is no console.
Core::CControlCenter* RunningConsole() {
  ICommand* command = ConfigObject<ICommand>("ExecLine");
  if (command == nullptr || command->GetImplID() != Core::CControlCenter::implID) return nullptr;
  return static_cast<Core::CControlCenter*>(command);
}

}  // namespace

void CShowConsoleCommand::Exec(const char*) {
  Core::CControlCenter* console = RunningConsole();
  if (console == nullptr) Raise("ShowConsole: no console runs.");
  console->GetWindow().Show();
}

void RegisterConsoleCommands() {
  Core::CConfigSystem& config = Configuration();
  if (config.ExistProperty(kShowConsoleKey)) return;
  AutoPtr<ICommon> command(static_cast<ICommand*>(new CShowConsoleCommand));
  command->Release();  // the property holds the only reference
  config.AddProperty(kShowConsoleKey, command, Core::CProperty::eNone);
}

void UnregisterConsoleCommands() {
  Core::CConfigSystem& config = Configuration();
  if (config.ExistProperty(kShowConsoleKey)) config.RemoveProperty(kShowConsoleKey);
}

}  // namespace Mirevo::App
