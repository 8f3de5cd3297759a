// Stands in for the input system: a subsystem of category "Tactor".
#include "Kernel.h"
#include "ModuleContract.h"
#include "StandInSubSystem.h"

namespace {

class CStandInInput : public StandIn::CLoggingSubSystem {
public:
  static constexpr Varnoth::ULong implID = 990002;
  static constexpr const char* category = "Tactor";
  static constexpr const char* className = "StandIn::CInput";
  const char* GetName() override { return "Tactor"; }
};

StandIn::UnloadReport g_unload{"StandInInput"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CStandInInput>(kernel);
}
