#pragma once
// The root process's script set-up: the engine published as "Script.script" (made when missing),
// the image named by the "Script." settings loaded, the engine started, the configuration system
// and the resource manager published as its globals, and the application object asked for.
#include "IScript.h"

namespace Mirevo {

// The engine in use (made and published here, or the published one); null never. A missing
// setting or an image with load errors stops the set-up after the engine is published, each load
// error told on standard error and in the console's log. An application that fails to start raises
// its error.
Varnoth::AutoPtr<Varnoth::IScript> SetUpScript();

}  // namespace Mirevo
