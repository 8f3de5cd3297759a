#pragma once
// How modifiers reach the application's undo history ("Mirevo.ActionManager") and record an edit in
// it.
#include "BaseObject.h"
#include "Mirevo/IActionManager.h"

namespace Mirevo {

// The object "Mirevo.ActionManager" holds, as IActionManager; null when it holds none or one of
// another kind. A missing property is the configuration system's fatal error.
IActionManager* FindActionManager();

// Hands a made and filled action to the manager, which keeps it; without a manager the action goes
// with the caller's reference and the edit cannot be undone.
void RecordAction(IActionManager* manager, IAction* action);

}  // namespace Mirevo
