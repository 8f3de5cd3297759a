// The window layer's side of the module contract: the classes it registers with the kernel and
// what it describes to the script engine. Each subsystem keeps its own block of includes and
// registrations.
#include "Kernel.h"
#include "ModuleContract.h"
#include "reflection/KelmReflection.h"
// The window layer
#include "run/Kelm.h"
// Diagnostics
#include "diagnostics/CPUUsageDisplay.h"
// Processes
#include "Kelm/BaseKelmProcess.h"
#include "processes/KelmTimer.h"

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 497; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  using namespace Varnoth::Core;
  using namespace Varnoth::Kelm;
  // The window layer
  RegisterClass<CKelm>(kernel);
  // Diagnostics
  RegisterClass<CCPUUsageDisplay>(kernel);
  // Processes
  RegisterClass<CBaseKelmProcess>(kernel);
  RegisterClass<CKelmTimer>(kernel);
}

VARNOTH_MODULE_EXPORT void GetReflectionInfo(Varnoth::CReflectionInfo& info) { Varnoth::Kelm::DescribeKelm(info); }
