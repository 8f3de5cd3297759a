#pragma once
// The undo history's operations that the action manager's interface does not carry. Each is sent to
// the script-side history behind the facade published as "Mirevo.ActionManager", through the engine
// of "Script.script"; a missing key raises Core's missing-property error.
namespace Mirevo::App {

// Releases every action the history holds, undoable and redoable alike.
void ClearHistory();
// Whether an Undo (a Redo) would find an action.
bool CanUndo();
bool CanRedo();

}  // namespace Mirevo::App
