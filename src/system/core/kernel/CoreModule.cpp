// Core's side of the module contract: it is loaded from the engine directory like every library.
#include "ControlCenter.h"
#include "Kernel.h"
#include "kernel/CoreBindings.h"
#include "Logger.h"
#include "ModuleContract.h"
#include "Reflection.h"
#include "selftests/CoreSelfTests.h"

VARNOTH_MODULE_EXPORT int GetBuildNumber() { return 528; }

// The kernel compares this value with DebugUnicode before it registers anything, and refuses a
// library that reports it.
VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

// The kernel looks this function up by name and unloads a library that lacks it.
VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  using namespace Varnoth::Core;
  RegisterClass<CControlCenter>(kernel);
  RegisterClass<CNullLogger>(kernel);
  RegisterClass<CLogger>(kernel);
  RegisterClass<CKernelTest>(kernel);
  RegisterClass<CConfigSystemTest>(kernel);
  RegisterClass<CFPUControlTest>(kernel);
  RegisterClass<CMemoryTest>(kernel);
  RegisterClass<CTimerTest>(kernel);
  RegisterClass<CBaseObjectTest>(kernel);
  RegisterClass<CVFSTest>(kernel);
}

// Empties the list it is given, so the kernel passes a fresh one and appends the result to its
// own.
VARNOTH_MODULE_EXPORT void GetReflectionInfo(Varnoth::CReflectionInfo& info) { Varnoth::Core::DescribeCore(info); }
