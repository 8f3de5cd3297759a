#pragma once
// The values the input system reads from and writes to the window layer's properties, whatever
// pointer type the window layer gave them.
#include "ConfigSystem.h"
#include "ICommand.h"

namespace Varnoth::Tactor {

// The pointer a property holds (a window handle of any pointer type).
void* ReadPointerProperty(Core::CProperty& property);
// The command object an object property holds, or null.
ICommand* ReadCommandProperty(Core::CProperty& property);
// Stores an object in an object property, plain pointer or automatic pointer alike.
void WriteObjectProperty(Core::CProperty& property, ICommon* object);

}  // namespace Varnoth::Tactor
