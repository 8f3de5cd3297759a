// The crash filter: machine faults become critical exceptions with a dump. The filter is process
// state and every fault leaves a dump in the current folder, so each case runs in a child process
// inside a folder of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ErrorHandler.h"
#include "Platform/MachineFaults.h"
#include "Platform/MiniDump.h"
#include "Platform/Modules.h"
#include "diagnostics/CrashFilter.h"
#include "support/RecordingLogger.h"

using namespace Varnoth;
using Varnoth::Core::CException;

namespace Faults = Varnoth::Platform::Testing;

namespace {

namespace fs = std::filesystem;

// A folder that the child makes its current one; the parent looks into it afterwards.
class CrashFilterDeathTest : public testing::Test {
protected:
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }

  // Run in the child first.
  void EnterFolder() { fs::current_path(folder); }

  std::vector<fs::path> Dumps() const {
    std::vector<fs::path> dumps;
    if (!fs::exists(folder / "Dumps")) return dumps;
    for (const auto& entry : fs::directory_iterator(folder / "Dumps")) dumps.push_back(entry.path());
    return dumps;
  }

  fs::path folder = fs::temp_directory_path() / ("crash-" + std::to_string(getpid()));
};

// Checks in a child process report themselves; the child ends with the number that failed.
int g_failures = 0;
void Check(bool held, const std::string& what) {
  if (held) return;
  std::fprintf(stderr, "failed: %s\n", what.c_str());
  ++g_failures;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string ListingOf(const std::string& path) {
  std::FILE* pipe = popen((std::string(VDUMP_PATH) + " '" + path + "'").c_str(), "r");
  if (pipe == nullptr) return "";
  std::string listing;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) listing.append(buffer, n);
  return pclose(pipe) == 0 ? listing : "vdump failed:\n" + listing;
}

template <class Fault>
CException CatchFault(Fault fault) {
  try {
    fault();
  } catch (const CException& e) {
    return e;
  }
  return CException("no exception", false, nullptr, nullptr, 0);
}

const char kRegisters[] =
    R"(\n\nRAX=[0-9A-F]{16}  RBX=[0-9A-F]{16}  RCX=[0-9A-F]{16}  RDX=[0-9A-F]{16}  RSI=[0-9A-F]{16})"
    R"(\nRDI=[0-9A-F]{16}  RBP=[0-9A-F]{16}  RSP=[0-9A-F]{16}  RIP=[0-9A-F]{16}  FLG=[0-9A-F]{16})"
    R"(\nR8=[0-9A-F]{16}   R9=[0-9A-F]{16}   R10=[0-9A-F]{16}  R11=[0-9A-F]{16})"
    R"(\nR12=[0-9A-F]{16}  R13=[0-9A-F]{16}  R14=[0-9A-F]{16}  R15=[0-9A-F]{16})"
    R"(\nCS=[0-9A-F]{4}   DS=[0-9A-F]{4}  SS=[0-9A-F]{4}  ES=[0-9A-F]{4}   FS=[0-9A-F]{4}  GS=[0-9A-F]{4})";

void CheckDump(const std::string& path, int signal) {
  Check(std::regex_match(path, std::regex(R"(Dumps/\d\d\.\w+\.\d{4} \d\d\.\d\d\.\d\d( \(\d+\))?\.dmp)")), "dump path " + path);
  Platform::DumpContents dump;
  std::string error;
  Check(Platform::ReadMiniDump(path.c_str(), dump, error), "dump readable: " + error);
  Check(dump.signal == signal, "dump signal " + std::to_string(dump.signal));
  Check(dump.threadId == static_cast<ULong>(gettid()), "dump thread");
  std::string listing = ListingOf(path);
  Check(listing.find("Signal: " + std::to_string(signal)) != std::string::npos, "vdump lists the dump:\n" + listing);
}

void FaultsBecomeCriticalExceptions() {
  RecordingLogger logger;
  KernelLoggerScope scope(&logger);
  std::vector<std::string> dumps;

  for (int round = 0; round < 2; ++round) {
    CException access = CatchFault(Faults::WriteThroughNull);
    std::string description = access.GetDescription();
    Check(access.GetCriticalFlag(), "critical");
    Check(std::regex_match(description, std::regex(std::string("Exception Access Violation at 0x[0-9A-F]{16}") + kRegisters)),
          "description:\n" + description);
    std::string at = description.substr(std::string("Exception Access Violation at 0x").size(), 16);
    Check(description.find("RIP=" + at) != std::string::npos, "the address is the faulting instruction's");
    std::string first = FirstLine(access.GetStackTrace());
    Check(std::regex_match(first, std::regex(R"(\[0\] \[0x)" + at + R"(\] CoreTests!Varnoth::Platform::Testing::WriteThroughNull!MachineFaults\.cpp \(line )" +
                                             std::to_string(Faults::kNullWriteLine) + R"(( \+ \d+ bytes)?\))")),
          "trace starts at the faulting function: " + first);
    CheckDump(access.GetMiniDumpFile(), SIGSEGV);
    dumps.push_back(access.GetMiniDumpFile());

    CException division = CatchFault(Faults::DivideByZero);
    Check(std::string(division.GetDescription()).rfind("Exception Integer Divide by Zero at 0x", 0) == 0,
          std::string("division: ") + division.GetDescription());
    Check(FirstLine(division.GetStackTrace()).find("CoreTests!Varnoth::Platform::Testing::DivideByZero!MachineFaults.cpp") != std::string::npos,
          "division trace");
    CheckDump(division.GetMiniDumpFile(), SIGFPE);
    dumps.push_back(division.GetMiniDumpFile());
  }
  // Faults close together in time keep a dump each.
  for (std::size_t i = 0; i < dumps.size(); ++i) {
    for (std::size_t j = i + 1; j < dumps.size(); ++j) Check(dumps[i] != dumps[j], "dumps " + dumps[i] + " twice");
  }
  bool logged = !logger.lines.empty() && logger.lines[0].find("CrashFilter.cpp") != std::string::npos &&
                logger.lines[0].find("\n   - Exception Access Violation at 0x") != std::string::npos &&
                logger.types[0] == ILogger::eMsgError;
  Check(logged, "the exception's notice is logged");
  std::_Exit(g_failures);
}

TEST_F(CrashFilterDeathTest, FaultsBecomeCriticalExceptionsWithATraceAndADumpEachTime) {
  EXPECT_EXIT(
      {
        EnterFolder();
        FaultsBecomeCriticalExceptions();
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(Dumps().size(), 4u);
}

// An optimised library reads through an empty AutoPtr: the read is the critical exception, the
// unwinding releases the same AutoPtr without faulting again, and the program goes on.
TEST_F(CrashFilterDeathTest, ANullReadThroughAnAutoPtrInALibraryIsACriticalExceptionAndTheProgramGoesOn) {
  EXPECT_EXIT(
      {
        EnterFolder();
        std::string error;
        void* library = Platform::LoadModule((std::string(FIXTURE_DIR) + "/NullRead/NullRead.so").c_str(), error);
        auto read = library != nullptr ? reinterpret_cast<int (*)()>(Platform::FindExport(library, "ReadThroughEmptyAutoPtr"))
                                       : nullptr;
        if (read == nullptr) std::_Exit(100);
        for (int round = 0; round < 2; ++round) {
          CException fault = CatchFault(read);
          Check(fault.GetCriticalFlag(), "critical");
          Check(std::string(fault.GetDescription()).rfind("Exception Access Violation at 0x", 0) == 0,
                std::string("description: ") + fault.GetDescription());
          Check(FirstLine(fault.GetStackTrace()).find("NullRead!ReadThroughEmptyAutoPtr!NullReadPlugin.cpp") != std::string::npos,
                "trace starts in the library: " + FirstLine(fault.GetStackTrace()));
        }
        std::_Exit(g_failures);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(Dumps().size(), 2u);
}

// raise() is declared not to throw: called through a plain pointer it may.
int (*volatile g_raise)(int) = raise;

// A signal sent by a process names no fault of the code.
TEST_F(CrashFilterDeathTest, ASignalThatIsNoFaultIsAnUnknownException) {
  EXPECT_EXIT(
      {
        EnterFolder();
        CException e = CatchFault([] { g_raise(SIGILL); });
        Check(std::string(e.GetDescription()).rfind("Exception Unknown Exception at 0x", 0) == 0, e.GetDescription());
        Check(e.GetCriticalFlag(), "critical");
        std::_Exit(g_failures);
      },
      testing::ExitedWithCode(0), "");
}

// On a thread of its own the fault has no handler above it at all (the test's statement has one).
TEST_F(CrashFilterDeathTest, AnUncaughtFaultEndsTheProcessWithADumpAndTheReport) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's own thread set-up sometimes faults again inside the report of a fault on a
  // second thread, which then ends by the re-entry guard instead; the plain build checks this path.
  GTEST_SKIP() << "a fault on a second thread is not reported reliably under AddressSanitizer";
#endif
  EXPECT_EXIT(
      {
        EnterFolder();
        std::thread(Faults::WriteThroughNull).join();
        std::_Exit(0);
      },
      testing::ExitedWithCode(Core::kUnhandledExceptionExitCode),
      "Unhandled Varnoth Exception catched. A minidump was created in Dumps/[^\n]+\\.dmp\n"
      "Exception Access Violation at 0x[0-9A-F]{16}\n\nRAX=.*"
      "\\[0\\] \\[0x[0-9A-F]{16}\\] CoreTests!Varnoth::Platform::Testing::WriteThroughNull!");
  EXPECT_EQ(Dumps().size(), 1u);
}

TEST_F(CrashFilterDeathTest, AStackOverflowEndsTheProcessWithADumpAndTheReport) {
  EXPECT_EXIT(
      {
        EnterFolder();
        Faults::RecurseWithoutEnd(0);
        std::_Exit(0);
      },
      testing::ExitedWithCode(Core::kUnhandledExceptionExitCode),
      "A minidump was created in Dumps/[^\n]+\\.dmp\nException Stack Overflow at 0x[0-9A-F]{16}\n.*"
      "\\[0\\] \\[0x[0-9A-F]{16}\\] CoreTests!Varnoth::Platform::Testing::RecurseWithoutEnd!");
  EXPECT_EQ(Dumps().size(), 1u);
}

__attribute__((noinline)) void ThrowPastNoexcept() noexcept { Raise("nobody catches this"); }

TEST_F(CrashFilterDeathTest, AnExceptionNobodyCatchesEndsTheProcessWithTheReport) {
  EXPECT_EXIT(
      {
        EnterFolder();
        ThrowPastNoexcept();
        std::_Exit(0);
      },
      testing::ExitedWithCode(Core::kUnhandledExceptionExitCode),
      "Unhandled Varnoth Exception catched\nnobody catches this\n\\[0\\] ");
  EXPECT_TRUE(Dumps().empty());
}

void (*FaultHandler())(int, siginfo_t*, void*) {
  struct sigaction now{};
  sigaction(SIGSEGV, nullptr, &now);
  return (now.sa_flags & SA_SIGINFO) != 0 ? now.sa_sigaction : nullptr;
}

TEST_F(CrashFilterDeathTest, CoreInstallsTheFilterWhenLoadedAndItsUnloadPutsThePreviousHandlingBack) {
  ASSERT_TRUE(Core::IsCrashFilterInstalled());
  struct sigaction now{};
  sigaction(SIGSEGV, nullptr, &now);
  EXPECT_NE(now.sa_flags & SA_ONSTACK, 0);
  EXPECT_EXIT(
      {
        auto withCore = FaultHandler();
        std::terminate_handler terminateWithCore = std::get_terminate();
        Core::RemoveCrashFilter();
        Check(!Core::IsCrashFilterInstalled(), "removed");
        Check(FaultHandler() != withCore, "the fault handler is the previous one");
        Check(std::get_terminate() != terminateWithCore, "the terminate handler is the previous one");
        Core::InstallCrashFilter();
        Check(FaultHandler() == withCore && std::get_terminate() == terminateWithCore, "installed again");
        std::_Exit(g_failures);
      },
      testing::ExitedWithCode(0), "");
}

// Under AddressSanitizer the handling before Core is the sanitizer's, which reports the fault as a
// finding of its own.
TEST_F(CrashFilterDeathTest, AfterCoresUnloadAFaultTakesItsPreviousCourse) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the previous handling is the sanitizer's";
#endif
  EXPECT_EXIT(
      {
        EnterFolder();
        Core::RemoveCrashFilter();
        Faults::WriteThroughNull();
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGSEGV), "");
  EXPECT_TRUE(Dumps().empty());
}

}  // namespace
