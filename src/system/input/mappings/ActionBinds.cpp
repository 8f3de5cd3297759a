#include "mappings/ActionBinds.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "ICommand.h"
#include "Kernel.h"

namespace Varnoth::Tactor {

namespace {

constexpr char kBindDomain[] = "Tactor.ActionBinds";
constexpr std::size_t kLineSize = 1024;

}  // namespace

// The key name is looked up in the domain by itself, so that "." and "Numpad." can be bound.
void RunActionBind(const char* keyName) {
  if (keyName == nullptr) return;
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  Core::CPropertyDomain* binds = config.FindSubDomain(kBindDomain);
  if (binds == nullptr || !binds->ExistProperty(keyName)) return;
  const std::string& bound = binds->GetProperty(keyName).GetValue<std::string>();
  char line[kLineSize];
  Core::BoundedCopy(line, sizeof line, "ExecLine ");
  Core::BoundedAppend(line, sizeof line, bound.c_str());
  auto* command = static_cast<ICommand*>(config.GetProperty("ExecLine").GetInterface(ICommand::iid));
  if (command != nullptr) command->Exec(line);
}

}  // namespace Varnoth::Tactor
