#pragma once
// Key binds: "Tactor.ActionBinds.<key name>" holds a console line that runs when the key or
// button goes down, through "ExecLine".
namespace Varnoth::Tactor {

// Runs the bind of the key named `keyName`, if it has one.
void RunActionBind(const char* keyName);

}  // namespace Varnoth::Tactor
