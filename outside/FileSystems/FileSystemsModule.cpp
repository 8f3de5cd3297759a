// The file systems the virtual file system mounts by class id.
#include "HostFileSystem.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "PackFileSystem.h"

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  using namespace Varnoth::FileSystems;
  Varnoth::Core::RegisterClass<CDataFolder>(kernel);
  Varnoth::Core::RegisterClass<CPackFileSystem>(kernel);
  Varnoth::Core::RegisterClass<CWritableFolder>(kernel);
}
