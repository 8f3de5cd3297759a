#pragma once
// The root process's script set-up: the engine published as "Script.script" (made when missing),
// the image named by the "Script." settings loaded, the engine started, the configuration system
// and the resource manager published as its globals, and the application object asked for.
#include "IScript.h"

namespace Mirevo {

// Sets `engine` to the engine in use (made and published here, or the published one) before
// anything else, so that a start failing later still finds the globals to take back. A missing
// setting or an image with load errors stops the set-up after the engine is published, each load
// error told on standard error and in the console's log. An application that fails to start raises
// its error.
void SetUpScript(Varnoth::AutoPtr<Varnoth::IScript>& engine);

}  // namespace Mirevo
