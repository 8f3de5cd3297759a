// The root process of the viewport's run trees, never part of build/run: once the kernel has loaded
// the engine and product folders, it looks at the viewport library from inside the running program,
// logs what it finds and ends the run.
#include <dlfcn.h>

#include <new>
#include <utility>

#include "ConfigSystem.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kernel.h"
#include "MemoryManager.h"
#include "Mirevo/ViewportCamera.h"
#include "ModuleContract.h"
#include "StandInLog.h"
#include "memory/MemoryData.h"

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

// A camera whose navigation control, allocated inside the library, can be handed to someone else.
class CDetachingCamera : public Mirevo::CViewportCamera {
public:
  Mirevo::CMouseNavCtrl* TakeNavControl() { return std::exchange(m_pNavCtrl, nullptr); }
};

Varnoth::ULong LiveBlocks() {
  return Core::CKernel::GetInstance().GetMemoryManager()->GetMemoryStatus().uiAllocsCurrent;
}

bool InCoresHeap(const void* block) {
  return Core::CKernel::GetInstance().GetMemoryManager()->GetMemoryData().Contains(block);
}

// A block the library allocates is one of Core's heap, which Core frees; a block Core allocates
// is freed by the library (the camera's deleting destructor). Each step leaves the heap's count of
// live blocks as it found it.
void LogCrossedAllocations() {
#if defined(__SANITIZE_ADDRESS__)
  StandIn::Log("allocations not crossed: the sanitizer owns operator new");
#else
  const Varnoth::ULong start = LiveBlocks();
  Mirevo::CMouseNavCtrl* control = nullptr;
  {
    CDetachingCamera camera;
    control = camera.TakeNavControl();
  }
  StandIn::Log("Viewport.so allocates in Core's heap: %s", InCoresHeap(control) ? "yes" : "no");
  VarnothDelete(control);
  StandIn::Log("Core frees Viewport.so's block: %s", LiveBlocks() == start ? "yes" : "no");
  auto* camera = new (VarnothNew(sizeof(Mirevo::CViewportCamera))) Mirevo::CViewportCamera;
  delete camera;
  StandIn::Log("Viewport.so frees Core's block: %s", LiveBlocks() == start ? "yes" : "no");
#endif
}

class CViewportProbeRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;  // the launcher's root process
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CViewportProbeRoot";

  const char* GetName() override { return "ViewportProbeRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    LogTheLoadedLibrary();
    LogCrossedAllocations();
    static_cast<Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid))->Quit();
  }
};

StandIn::UnloadReport g_unload{"ViewportProbeRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CViewportProbeRoot>(kernel);
}
