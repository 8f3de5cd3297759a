// Stands in for the grob manager: the subsystem of class 737427.
#include "Kernel.h"
#include "ModuleContract.h"
#include "StandInSubSystem.h"

namespace {

// Supplies only the class id, category and names; all other behaviour is inherited from
// CLoggingSubSystem.
class CStandInGrobManager : public StandIn::CLoggingSubSystem {
public:
  static constexpr Varnoth::ULong implID = 737427;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CGrobManager";
  const char* GetName() override { return "GrobManager"; }
};

// Destroyed when the module is unloaded, which is what writes "unloaded StandInGrobManager" to the
// log.
StandIn::UnloadReport g_unload{"StandInGrobManager"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CStandInGrobManager>(kernel);
}
