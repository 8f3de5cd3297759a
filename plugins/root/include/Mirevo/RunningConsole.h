#pragma once
// The kernel's console, found where it publishes itself: as the command object "ExecLine".
#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "ICommand.h"
#include "Kernel.h"

namespace Mirevo {

// Null when no console runs; another command object under that key is no console.
inline Varnoth::Core::CControlCenter* RunningConsole() {
  Varnoth::Core::CConfigSystem* config = Varnoth::Core::CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr || !config->ExistProperty("ExecLine")) return nullptr;
  auto* command = static_cast<Varnoth::ICommand*>(config->GetProperty("ExecLine").GetInterface(Varnoth::ICommand::iid));
  if (command == nullptr || command->GetImplID() != Varnoth::Core::CControlCenter::implID) return nullptr;
  return static_cast<Varnoth::Core::CControlCenter*>(command);
}

}  // namespace Mirevo
