// The script engine library: one class, made by class id 2000.
#include "Kernel.h"
#include "ModuleContract.h"
#include "ScriptEngine.h"

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<Varnoth::Script::CScriptEngine>(kernel);
}
