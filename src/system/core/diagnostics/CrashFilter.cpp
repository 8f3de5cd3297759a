// The crash filter and Core's load hook that installs it.
#include "diagnostics/CrashFilter.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <exception>

#include "ErrorHandler.h"
#include "Platform/Faults.h"
#include "Platform/MiniDump.h"
#include "StackWalker.h"

namespace Varnoth::Core {

namespace {

constexpr std::size_t kDescriptionSize = 1024;
constexpr std::size_t kMiniDumpPathSize = 128;

std::terminate_handler g_previousTerminate = nullptr;
bool g_installed = false;

// The trace from the faulting instruction. A walker that cannot start must not take the fault's
// place: the trace then says why it is missing.
const char* TraceFrom(const void* context) {
  static char unavailable[1024];
  try {
    return CStackWalker::GetInstance().GetStack(context, 0);
  } catch (const CException& failure) {
    StoreUnavailableTrace(unavailable, sizeof unavailable, failure);
    return unavailable;
  }
}

// "Exception Access Violation at 0x<instruction>", a blank line and the registers.
void Describe(const Platform::ExceptionPointers& pointers, char* description) {
  std::snprintf(description, kDescriptionSize, "Exception %s at 0x%016" PRIX64, GetExceptionName(pointers.exceptionCode),
                Platform::InstructionOf(pointers.context));
  char registers[kDescriptionSize];
  Platform::FormatRegisterDump(pointers.context, registers, sizeof registers);
  BoundedAppend(description, kDescriptionSize, registers);
}

[[noreturn]] void OnTerminate() {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const CException& e) {
      EndWithUnhandledException(e.GetDescription(), e.GetStackTrace(), e.GetMiniDumpFile());
    } catch (const std::exception& e) {
      EndWithUnhandledException(e.what(), "", "");
    } catch (...) {
    }
  }
  EndWithUnhandledException("An exception of unknown type ended the program", "", "");
}

__attribute__((constructor)) void OnCoreLoaded() { InstallCrashFilter(); }
__attribute__((destructor)) void OnCoreUnloaded() { RemoveCrashFilter(); }

}  // namespace

void OnUncaughtException() { OnTerminate(); }

void CrashFilter(const Platform::ExceptionPointers& pointers) {
  // The dump comes first, written with signal-safe calls alone: the fault may have left the heap
  // or a lock in a state that only the steps after it can trip over.
  static char dumpPath[kMiniDumpPathSize];
  Platform::CreateDumpFile(std::time(nullptr), dumpPath, sizeof dumpPath);
  Platform::WriteMiniDump(dumpPath, pointers);

  char description[kDescriptionSize];
  Describe(pointers, description);
  CException exception(description, false, TraceFrom(pointers.context), __FILE__, __LINE__);
  exception.SetMiniDumpFile(dumpPath);
  exception.SetCriticalFlag(true);
  if (pointers.exceptionCode == Platform::kStackOverflow) {
    EndWithUnhandledException(exception.GetDescription(), exception.GetStackTrace(), exception.GetMiniDumpFile());
  }
  throw exception;
}

void InstallCrashFilter() {
  if (g_installed) return;
  Platform::PrepareDumpNaming();
  if (!Platform::InstallFaultHandlers(CrashFilter)) {
    Platform::WriteToStandardError("Core: the crash filter could not be installed; faults end the program unreported\n");
    return;
  }
  g_previousTerminate = std::set_terminate(OnTerminate);
  g_installed = true;
}

void RemoveCrashFilter() {
  if (!g_installed) return;
  Platform::RestoreFaultHandlers();
  std::set_terminate(g_previousTerminate);
  g_installed = false;
}

bool IsCrashFilterInstalled() { return g_installed; }

}  // namespace Varnoth::Core
