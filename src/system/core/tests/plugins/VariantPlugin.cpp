// A plug-in built in several variants of the module contract (see the test build).
#include <stdexcept>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "LifeRecord.h"
#include "ModuleContract.h"
#include "Reflection.h"

#ifndef VARIANT_WITHOUT_CONTRACT
namespace {

class CVariant : public Varnoth::CBaseObject {
public:
  // Number, name and configuration come from the build, so one source gives several distinct
  // plug-ins.
  static constexpr Varnoth::ULong implID = VARIANT_CLASS_ID;
  static constexpr const char* category = "Variants";
  static constexpr const char* className = VARIANT_NAME;

  const char* GetName() override { return "CVariant"; }
  Varnoth::ULong GetImplID() override { return implID; }
};

}  // namespace
#endif

#ifdef VARIANT_UNRESOLVED
// Declared without a definition, so that the call below leaves the library with a symbol that
// nothing supplies.
extern "C" void FunctionThatNoLibraryDefines();
#endif

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 1; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return VARIANT_CONFIG; }

#ifndef VARIANT_WITHOUT_CONTRACT
VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
#ifdef VARIANT_THROWS
  // Raised ahead of RegisterClass, so this variant fails before its class is registered.
  Varnoth::Raise("Variant refuses to register");
#endif
#ifdef VARIANT_UNRESOLVED
  FunctionThatNoLibraryDefines();
#endif
  Varnoth::Core::RegisterClass<CVariant>(kernel);
}

// Describes no classes: the caller's info is emptied and left so.
VARNOTH_MODULE_EXPORT void GetReflectionInfo(Varnoth::CReflectionInfo& info) { info.Clear(); }
#endif
