// The garment plug-in's side of the module contract: its build, its classes registered in the
// order of the plug-in's class table, and what it shows the script engine.
#include "Kernel.h"
#include "ModuleContract.h"
#include "mold/Mold.h"

using namespace Varnoth;

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 329; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  Core::RegisterClass<Mirevo::CMold>(kernel);
}
