#pragma once
// The console command "Mirevo.App.ShowConsole": shows the console window, whatever its arguments.
#include "BaseObject.h"
#include "ICommand.h"

namespace Mirevo::App {

class CShowConsoleCommand : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::ICommand> {
public:
  const char* GetName() override { return "CShowConsoleCommand"; }
  // Raises when no console runs.
  void Exec(const char* line) override;

protected:
  ~CShowConsoleCommand() override = default;
};

}  // namespace Mirevo::App
