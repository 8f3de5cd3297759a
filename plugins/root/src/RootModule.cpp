// The root plug-in: the root process first, then the script-backed facades, in table order.
#include "Kernel.h"
#include "LumiPosedGarmentCollection.h"
#include "LumiResource.h"
#include "LumiResourceInfo.h"
#include "LumiResourcesManager.h"
#include "ModuleContract.h"
#include "RootProcess.h"
#include "STActionManager.h"

// The same number that CRootProcess::Init publishes as "Mirevo.version"; the two are separate
// literals, so change them together.
VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 257; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

// Registers the classes with the kernel it is handed. A new facade needs its line here as well as
// its header above, and the order is part of the table.
VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  using namespace Mirevo;
  Varnoth::Core::RegisterClass<CRootProcess>(kernel);
  Varnoth::Core::RegisterClass<CSTActionManager>(kernel);
  Varnoth::Core::RegisterClass<CLumiResourceInfo>(kernel);
  Varnoth::Core::RegisterClass<CLumiResource>(kernel);
  Varnoth::Core::RegisterClass<CLumiResourcesManager>(kernel);
  Varnoth::Core::RegisterClass<CLumiPosedGarmentCollection>(kernel);
}
