// The window layer's side of the module contract: the classes it registers with the kernel.
// Each subsystem keeps its own block of includes and registrations.
#include "Kernel.h"
#include "ModuleContract.h"
// Processes
#include "Kelm/BaseKelmProcess.h"
#include "processes/KelmTimer.h"

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 497; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  using namespace Varnoth::Core;
  using namespace Varnoth::Kelm;
  // Processes
  RegisterClass<CBaseKelmProcess>(kernel);
  RegisterClass<CKelmTimer>(kernel);
}
