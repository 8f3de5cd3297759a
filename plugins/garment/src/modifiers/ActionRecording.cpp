/*
 * Looks the undo manager up in the kernel's configuration on each call, keeping no pointer to it,
 * and passes actions on; RecordAction accepts the null that a lookup can give.
 */
#include "modifiers/ActionRecording.h"

#include "ConfigSystem.h"
#include "Kernel.h"

namespace Mirevo {

using namespace Varnoth;

namespace {
constexpr const char* kActionManagerKey = "Mirevo.ActionManager";
}  // namespace

IActionManager* FindActionManager() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  return static_cast<IActionManager*>(config.GetProperty(kActionManagerKey).GetInterface(IActionManager::iid));
}

void RecordAction(IActionManager* manager, IAction* action) {
  if (manager != nullptr && action != nullptr) manager->AddAction(action);
}

}  // namespace Mirevo
