// The file systems the virtual file system mounts by class id.
#include <new>

#include "HostFileSystem.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "PackFileSystem.h"

namespace {

using namespace Varnoth;
using namespace Varnoth::FileSystems;

template <ULong Id>
ICommon* CreateHostFileSystem() {
  auto* fileSystem = new (std::nothrow) CHostFileSystem(Id);
  return fileSystem != nullptr ? static_cast<IBaseObject*>(fileSystem) : nullptr;
}

ICommon* CreatePackFileSystem() {
  auto* fileSystem = new (std::nothrow) CPackFileSystem;
  return fileSystem != nullptr ? static_cast<IBaseObject*>(fileSystem) : nullptr;
}

}  // namespace

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  kernel.RegisterObject(CHostFileSystem::kDataFolderID, "FileSystem", CreateHostFileSystem<CHostFileSystem::kDataFolderID>,
                        "FileSystems::CDataFolder");
  kernel.RegisterObject(CPackFileSystem::implID, "FileSystem", CreatePackFileSystem, "FileSystems::CDataPack");
  kernel.RegisterObject(CHostFileSystem::kWritableFolderID, "FileSystem",
                        CreateHostFileSystem<CHostFileSystem::kWritableFolderID>, "FileSystems::CWritableFolder");
}
