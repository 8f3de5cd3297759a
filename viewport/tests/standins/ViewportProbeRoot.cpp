// The root process of the viewport's run trees, never part of build/run: once the kernel has loaded
// the engine and product folders, it looks at the viewport library from inside the running program,
// logs what it finds and ends the run. When the tree holds "RegistrationRows.txt" (one class per
// line: class id, registered name, category), it makes each class by id and by name and logs what
// it got, with the script engine and a tools kernel published first as the running program has
// them.
#include <dlfcn.h>

#include <fstream>
#include <new>
#include <sstream>
#include <string>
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

// What the kernel makes of one row: the class id of the object made by id and by name (0 for none)
// and whether the category lists the id.
void LogRegistrationRow(ULong implID, const std::string& name, const std::string& category) {
  Core::CKernel& kernel = Core::CKernel::GetInstance();
  auto madeID = [](const AutoPtr<ICommon>& made) { return made != nullptr ? made->GetImplID() : ULong(0); };
  const ULong byID = madeID(kernel.CreateObject(implID));
  const ULong byName = madeID(kernel.CreateObject(name.c_str()));
  bool listed = false;
  for (AutoPtr<Core::CKernel::CImplIDIterator> ids = kernel.GetObjectsInCategory(category.c_str()); !ids->End();
       ids->Next()) {
    listed = listed || ids->GetCurrentImplID() == implID;
  }
  StandIn::Log("row %s: by id %u, by name %u, %s in %s", name.c_str(), byID, byName, listed ? "listed" : "not listed",
               category.c_str());
}

void LogRegistrationRows() {
  std::ifstream rows("RegistrationRows.txt");
  if (!rows) return;
  constexpr ULong kScriptEngineClass = 2000;
  if (!Config().ExistProperty("Script.script")) {
    Config().AddPropertyObject("Script.script", Core::CKernel::GetInstance().CreateObject(kScriptEngineClass).Get());
  }
  // A tools kernel publishes itself while it lives, and a second one cannot: the row of its own
  // class is made while none stands.
  constexpr ULong kToolsKernelClass = 361969;
  AutoPtr<ICommon> toolsKernel = Core::CKernel::GetInstance().CreateObject(kToolsKernelClass);
  std::string line;
  while (std::getline(rows, line)) {
    std::istringstream fields(line);
    ULong implID = 0;
    std::string name;
    std::string category;
    if (!(fields >> implID >> name >> category)) continue;
    if (implID == kToolsKernelClass) toolsKernel = nullptr;
    LogRegistrationRow(implID, name, category);
    if (toolsKernel == nullptr) toolsKernel = Core::CKernel::GetInstance().CreateObject(kToolsKernelClass);
  }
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
    LogRegistrationRows();
    static_cast<Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid))->Quit();
  }
};

StandIn::UnloadReport g_unload{"ViewportProbeRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CViewportProbeRoot>(kernel);
}
