// The application plug-in: the classes the script image names and the application process they
// build, registered in this order.
#include "Kernel.h"
#include "application/Application.h"
#include "ModuleContract.h"
#include "history/ActionHistory.h"
#include "panels/AppPanelManager.h"
#include "tessamor/TessamorClass.h"

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 257; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<Mirevo::App::CTessamorClass>(kernel);
  Varnoth::Core::RegisterClass<Mirevo::App::CApplication>(kernel);
  Varnoth::Core::RegisterClass<Mirevo::App::CActionHistory>(kernel);
  Varnoth::Core::RegisterClass<Mirevo::App::CAppPanelManager>(kernel);
}
