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
  const char* GetName() override { return "CVariant"; }
  Varnoth::ULong GetImplID() override { return VARIANT_CLASS_ID; }
};

Varnoth::ICommon* CreateVariant() { return static_cast<Varnoth::IBaseObject*>(new CVariant); }

}  // namespace
#endif

#ifdef VARIANT_UNRESOLVED
extern "C" void FunctionThatNoLibraryDefines();
#endif

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 1; }

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return VARIANT_CONFIG; }

#ifndef VARIANT_WITHOUT_CONTRACT
VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
#ifdef VARIANT_THROWS
  Varnoth::CErrorHandler::VarnothError("Variant refuses to register", __FILE__, __LINE__);
#endif
#ifdef VARIANT_UNRESOLVED
  FunctionThatNoLibraryDefines();
#endif
  kernel.RegisterObject(VARIANT_CLASS_ID, "Variants", CreateVariant, VARIANT_NAME);
}

VARNOTH_MODULE_EXPORT void GetReflectionInfo(Varnoth::CReflectionInfo& info) { info.Clear(); }
#endif
