// Core's side of the module contract: it is loaded from the engine directory like every library.
#include <new>

#include "Kernel.h"
#include "Logger.h"
#include "ModuleContract.h"
#include "Reflection.h"

namespace {

template <class T>
Varnoth::ICommon* Create() {
  T* object = new (std::nothrow) T;
  return object != nullptr ? static_cast<Varnoth::ICommon*>(static_cast<Varnoth::IBaseObject*>(object)) : nullptr;
}

}  // namespace

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 528; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  using namespace Varnoth::Core;
  // Console (3, "Logger", "Core::CControlCenter").
  kernel.RegisterObject(CNullLogger::implID, "Logger", Create<CNullLogger>, "Core::CNullLogger");
  kernel.RegisterObject(CLogger::implID, "Logger", Create<CLogger>, "Core::CLogger");
  // The self-tests of category "RegressionTest".
}

VARNOTH_MODULE_EXPORT void GetReflectionInfo(Varnoth::CReflectionInfo& info) {
  info.Clear();
  // The script bindings of the kernel, the file system, the serialization manager and the timer.
}
