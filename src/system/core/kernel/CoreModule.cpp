// Core's side of the module contract: it is loaded from the engine directory like every library.
#include "ControlCenter.h"
#include "Kernel.h"
#include "Logger.h"
#include "ModuleContract.h"
#include "Reflection.h"

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 528; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  using namespace Varnoth::Core;
  RegisterClass<CControlCenter>(kernel);
  RegisterClass<CNullLogger>(kernel);
  RegisterClass<CLogger>(kernel);
}

VARNOTH_MODULE_EXPORT void GetReflectionInfo(Varnoth::CReflectionInfo& info) {
  info.Clear();
}
