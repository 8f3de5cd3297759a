// The end of a process on an exception that nobody can catch: a fault on a used-up stack, or an
// exception no handler took.
#include <unistd.h>

#include <atomic>

#include "Kernel.h"
#include "Logger.h"
#include "Platform/Faults.h"
#include "diagnostics/CrashFilter.h"

namespace Varnoth::Core {

namespace {

constexpr const char kHeader[] = "Unhandled Varnoth Exception catched";

void WriteReport(const char* description, const char* stackTrace, const char* miniDumpFile) {
  Platform::WriteToStandardError(kHeader);
  if (miniDumpFile[0] != '\0') {
    Platform::WriteToStandardError(". A minidump was created in ");
    Platform::WriteToStandardError(miniDumpFile);
  }
  Platform::WriteToStandardError("\n");
  Platform::WriteToStandardError(description);
  Platform::WriteToStandardError("\n");
  Platform::WriteToStandardError(stackTrace);
  Platform::WriteToStandardError("\n");
}

void LogReport(const char* description, const char* stackTrace) {
  try {
    ILogger* logger = CKernel::GetInstance().GetLogger();
    if (logger == nullptr) return;
    logger->CreateSection(kHeader, ILogger::eMsgError);
    logger->Log(ILogger::eMsgError, "", "%s", description);
    logger->Log(ILogger::eMsgError, "", "%s", stackTrace);
    logger->EndSection(ILogger::eMsgError);
  } catch (...) {
    // Standard error has the report already.
  }
}

}  // namespace

void EndWithUnhandledException(const char* description, const char* stackTrace, const char* miniDumpFile) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) _exit(kUnhandledExceptionExitCode);
  // From here on a fault takes the course it had before Core: the filter never runs again.
  Platform::RestoreFaultHandlers();
  WriteReport(description != nullptr ? description : "", stackTrace != nullptr ? stackTrace : "",
              miniDumpFile != nullptr ? miniDumpFile : "");
  LogReport(description != nullptr ? description : "", stackTrace != nullptr ? stackTrace : "");
  _exit(kUnhandledExceptionExitCode);
}

}  // namespace Varnoth::Core
