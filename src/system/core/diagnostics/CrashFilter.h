#pragma once
// Core's crash filter: a machine fault anywhere in the process becomes a critical CException,
// thrown to the code that faulted, with the registers, a stack trace and a dump file. Installed
// when Core is loaded and removed when it is unloaded.
#include "VarnothTypes.h"

namespace Varnoth::Platform {
struct ExceptionPointers;
}

namespace Varnoth::Core {

class CException;

// The exit code of a process that ends on an exception nobody could catch.
constexpr int kUnhandledExceptionExitCode = 3;

// The name of a fault's exception code, "Unknown Exception" for a code without one.
const char* GetExceptionName(ULong code);

// Core's load hook: takes the machine faults and the ends of uncaught exceptions. The unload hook
// puts back what was there before.
void InstallCrashFilter();
void RemoveCrashFilter();
bool IsCrashFilterInstalled();

// The terminate handler: an exception that nothing caught ends the process through
// EndWithUnhandledException with its description and trace.
[[noreturn]] void OnUncaughtException();

// Writes the dump, then builds the critical CException "Exception <name> at 0x<instruction>" with
// the register dump, the stack trace from the faulting function and the dump's path, and throws
// it. A stack overflow leaves no stack to throw into: the process ends with the report instead.
[[noreturn]] void CrashFilter(const Platform::ExceptionPointers& pointers);

// Reports an exception that nobody can catch on standard error and in the kernel's log, puts the
// previous fault handlers back, so that the filter never runs again, and ends the process with
// kUnhandledExceptionExitCode. A second call while one runs ends the process at once.
[[noreturn]] void EndWithUnhandledException(const char* description, const char* stackTrace,
                                            const char* miniDumpFile);

}  // namespace Varnoth::Core
