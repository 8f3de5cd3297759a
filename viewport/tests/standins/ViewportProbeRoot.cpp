// The root process of the viewport's run trees, never part of build/run: once the kernel has loaded
// the engine and product folders, it looks at the viewport library from inside the running program,
// logs what it finds and ends the run.
#include <dlfcn.h>

#include "ConfigSystem.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "StandInLog.h"

namespace {

using namespace Varnoth;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// The library as the kernel loaded it from the product folder: null when it is not loaded from there.
void* LoadedViewportLibrary() { return dlopen("Mirevo++/Viewport.so", RTLD_NOW | RTLD_NOLOAD); }

void LogTheLoadedLibrary() {
  StandIn::Log("kernel module Viewport.so %s", Config().ExistProperty("Kernel.Modules.Viewport.so") ? "registered" : "missing");
  void* library = LoadedViewportLibrary();
  if (library == nullptr) {
    StandIn::Log("Viewport.so not loaded from Mirevo++");
    return;
  }
  auto build = reinterpret_cast<GetBuildNumberFunction>(dlsym(library, "GetBuildNumber"));
  auto configuration = reinterpret_cast<GetBuildConfigurationFunction>(dlsym(library, "GetBuildConfiguration"));
  StandIn::Log("Viewport.so build %d configuration %d", build != nullptr ? build() : -1,
               configuration != nullptr ? configuration() : -1);
  dlclose(library);  // only the reference taken here
}

class CViewportProbeRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CViewportProbeRoot";

  const char* GetName() override { return "ViewportProbeRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    LogTheLoadedLibrary();
    static_cast<Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid))->Quit();
  }
};

StandIn::UnloadReport g_unload{"ViewportProbeRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CViewportProbeRoot>(kernel);
}
