/*
 * Publishes a command object in the configuration under kShowConsoleKey and removes it again; the
 * console is looked up at each run, so registration needs none.
 */
#include "commands/ShowConsoleCommand.h"

#include "ErrorHandler.h"
#include "Mirevo/RunningConsole.h"
#include "Platform/ToolWindows.h"
#include "commands/AppCommands.h"
#include "panels/ConfigObject.h"

namespace Mirevo::App {

using namespace Varnoth;

void CShowConsoleCommand::Exec(const char*) {
  Core::CControlCenter* console = RunningConsole();
  if (console == nullptr) Raise("ShowConsole: no console runs.");
  console->GetWindow().Show();
}

void RegisterConsoleCommands() {
  Core::CConfigSystem& config = Configuration();
  if (config.ExistProperty(kShowConsoleKey)) return;
  // The AutoPtr holds its own reference beside the one from new, so the object survives the
  // Release below until AddProperty has it.
  AutoPtr<ICommon> command(static_cast<ICommand*>(new CShowConsoleCommand));
  command->Release();  // the property holds the only reference
  config.AddProperty(kShowConsoleKey, command, Core::CProperty::eNone);
}

void UnregisterConsoleCommands() {
  Core::CConfigSystem& config = Configuration();
  if (config.ExistProperty(kShowConsoleKey)) config.RemoveProperty(kShowConsoleKey);
}

}  // namespace Mirevo::App
