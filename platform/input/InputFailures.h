#pragma once
// Failures that tests ask for: each call of the devices asks here first.
#include "Platform/InputDevices.h"

namespace Varnoth::Platform::Detail {

// The failure set for `call` on a device of `kind`, or Ok.
InputResult InjectedFailure(InputDeviceKind kind, InputCall call);

}  // namespace Varnoth::Platform::Detail
