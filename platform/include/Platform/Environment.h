#pragma once
// Switches read only by the platform layer, for running without a person at the screen.

namespace Varnoth::Platform {

// VARNOTH_NONINTERACTIVE=1: dialogs and message boxes print to stderr and take their default answer.
bool IsNonInteractive();

}  // namespace Varnoth::Platform
