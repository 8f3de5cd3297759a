#pragma once
// The undo history's methods on the action manager's interface (310975), as the stubs file binds
// them to the history's selectors. 4 to 7 are the interface's own; 8 to 10 only native code sends.
namespace Mirevo::App {

constexpr unsigned long historyAddActionMethod = 4;
constexpr unsigned long historyUndoMethod = 5;
constexpr unsigned long historyRedoMethod = 6;
constexpr unsigned long historyLastActionMethod = 7;
constexpr unsigned long historyClearMethod = 8;
constexpr unsigned long historyCanUndoMethod = 9;
constexpr unsigned long historyCanRedoMethod = 10;

}  // namespace Mirevo::App
