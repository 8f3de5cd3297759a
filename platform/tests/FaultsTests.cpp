// Machine faults as signals: their codes, the register text, and the handlers, which are process
// state and so are tried in child processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "Platform/Faults.h"
#include "Platform/MachineFaults.h"

using namespace Varnoth;

namespace {

// Checks how Linux signals become exception codes and register text, and how the fault handlers
// are installed, run and put back. The first two tests call the conversion functions directly in
// the test process. The handler tests run a function in a child through EXPECT_EXIT: it installs a
// filter, faults on purpose, and its exit status or fatal signal carries the verdict back. The
// counters g_filterRuns and g_failures therefore start at zero in each child.
TEST(FaultCodes, SignalsAndTheirCodesMapToExceptionCodes) {
  // Fixed fourth argument for every case, so only the distance of the address from it decides
  // between an access violation and a stack overflow. 8 and 4096 bytes below it count as overflow,
  // 0x20000 bytes below does not.
  constexpr UInt64 kStack = 0x7FFF00000000;
  struct Case {
    int signal;
    int code;
    UInt64 address;
    // 0 means that the signal is not translated to an exception.
    ULong expected;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0, 0xC0000005},
      {SIGSEGV, SEGV_ACCERR, 0x1000, 0xC0000005},
      {SIGSEGV, SI_KERNEL, 0, 0xC0000005},
      {SIGSEGV, SEGV_MAPERR, kStack - 8, 0xC00000FD},     // a push past the end of the stack
      {SIGSEGV, SEGV_ACCERR, kStack - 4096, 0xC00000FD},  // the guard page below it
      {SIGSEGV, SEGV_MAPERR, kStack - 0x20000, 0xC0000005},
      {SIGBUS, BUS_ADRALN, 0x1001, 0x80000002},
      {SIGBUS, BUS_ADRERR, 0x1000, 0xC0000006},
      {SIGFPE, FPE_INTDIV, 0x401000, 0xC0000094},
      {SIGFPE, FPE_INTOVF, 0x401000, 0xC0000095},
      {SIGFPE, FPE_FLTDIV, 0x401000, 0xC000008E},
      {SIGFPE, FPE_FLTINV, 0x401000, 0xC0000090},
      {SIGILL, ILL_ILLOPN, 0x401000, 0xC000001D},
      {SIGILL, ILL_PRVOPC, 0x401000, 0xC0000096},
      {SIGSEGV, SI_USER, 0, 0},  // sent by a process: nobody's fault
      {SIGFPE, SI_QUEUE, 0, 0},
      {SIGTRAP, TRAP_BRKPT, 0x401000, 0},
      {SIGILL, 99, 0x401000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Platform::ExceptionCodeOf(c.signal, c.code, c.address, kStack), c.expected)
        << c.signal << " " << c.code << " " << std::hex << c.address;
  }
}

TEST(RegisterDump, HasTheEngineFormWithSixteenDigitRegisters) {
  ucontext_t context{};
  // Has to come before the registers are set, because it fills the same context.
  getcontext(&context);
  const int order[] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP, REG_RSP, REG_RIP,
                       REG_EFL, REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15};
  // The factor runs from 1 to 15 and then starts again, so each register shows one repeated digit:
  // RAX gets 1s, R12 (i = 14) gets Fs, and R13 (i = 15) gets 1s again. A factor of 16 would no
  // longer give sixteen equal digits.
  for (int i = 0; i < 18; ++i) context.uc_mcontext.gregs[order[i]] = static_cast<greg_t>(0x1111111111111111ull * (i % 15 + 1));
  context.uc_mcontext.gregs[REG_CSGSFS] = static_cast<greg_t>(0x002B000000000033ull);  // SS 2B, FS 0, GS 0, CS 33
  context.uc_flags |= 0x2;  // the kernel saved SS
  char text[1024];
  Platform::FormatRegisterDump(&context, text, sizeof text);
  std::string dump = text;
  // Stops at "DS=" because the values of DS and ES are not set here; SS and the tail are looked
  // for separately.
  const std::string expected =
      "\n\nRAX=1111111111111111  RBX=2222222222222222  RCX=3333333333333333  RDX=4444444444444444  RSI=5555555555555555"
      "\nRDI=6666666666666666  RBP=7777777777777777  RSP=8888888888888888  RIP=9999999999999999  FLG=AAAAAAAAAAAAAAAA"
      "\nR8=BBBBBBBBBBBBBBBB   R9=CCCCCCCCCCCCCCCC   R10=DDDDDDDDDDDDDDDD  R11=EEEEEEEEEEEEEEEE"
      "\nR12=FFFFFFFFFFFFFFFF  R13=1111111111111111  R14=2222222222222222  R15=3333333333333333"
      "\nCS=0033   DS=";
  EXPECT_EQ(dump.substr(0, expected.size()), expected);
  EXPECT_NE(dump.find("  SS=002B  ES="), std::string::npos) << dump;
  // The tail is exactly 19 characters, so nothing, not even a newline, may follow GS.
  EXPECT_EQ(dump.substr(dump.size() - 19), "   FS=0000  GS=0000") << dump;
  EXPECT_EQ(Platform::InstructionOf(&context), 0x9999999999999999ull);
}

// ---- the handlers, in child processes ----

struct SeenFault {
  ULong code;
  int signal;
  UInt64 address;
  // Read inside the filter, since the thread has left the alternate stack by the time the
  // exception is caught.
  bool onAlternateStack;
};

int g_filterRuns = 0;

// Leaves the signal handler by an exception, so the handler never returns and the kernel does not
// restore the signal mask. With a null first argument sigaltstack only reports the current stack.
void ThrowingFilter(const Platform::ExceptionPointers& pointers) {
  ++g_filterRuns;
  stack_t stack{};
  sigaltstack(nullptr, &stack);
  throw SeenFault{pointers.exceptionCode, static_cast<int>(pointers.signal), pointers.faultAddress,
                  (stack.ss_flags & SS_ONSTACK) != 0};
}

using Platform::Testing::DivideByZero;
using Platform::Testing::WriteThroughNull;

template <class Fault>
SeenFault Catch(Fault fault) {
  try {
    fault();
  } catch (const SeenFault& seen) {
    return seen;
  }
  // Reached when nothing was thrown. Signal 0 and address 1 match none of the checks, so a missing
  // fault shows up as a failure.
  return SeenFault{1, 0, 1, false};
}

// Every check in a child reports itself; the child ends with 0 only when all held.
int g_failures = 0;
void Check(bool held, const char* what) {
  if (held) return;
  std::fprintf(stderr, "failed: %s\n", what);
  ++g_failures;
}

void FaultsAreThrownToTheCodeThatFaulted() {
  Check(Platform::InstallFaultHandlers(ThrowingFilter), "installed");
  struct sigaction now{};
  sigaction(SIGSEGV, nullptr, &now);
  // SA_ONSTACK moves the handler to the alternate stack, SA_NODEFER keeps the signal unblocked
  // after a throw out of the handler, and SA_SIGINFO passes the code and the address.
  Check((now.sa_flags & (SA_ONSTACK | SA_NODEFER | SA_SIGINFO)) == (SA_ONSTACK | SA_NODEFER | SA_SIGINFO), "flags");
  // The second round shows that a signal still arrives after a filter has thrown; a fault whose
  // signal was left blocked would kill the child. Two rounds of two faults give the four filter
  // runs checked below.
  for (int round = 0; round < 2; ++round) {
    SeenFault access = Catch(WriteThroughNull);
    Check(access.code == Platform::kAccessViolation && access.signal == SIGSEGV && access.address == 0,
          "access violation");
    Check(access.onAlternateStack, "the filter runs on the alternate stack");
    SeenFault division = Catch(DivideByZero);
    Check(division.code == Platform::kIntegerDivideByZero && division.signal == SIGFPE, "division by zero");
  }
  Check(g_filterRuns == 4, "four faults, four runs of the filter");
  std::_Exit(g_failures);
}

TEST(FaultHandlersDeathTest, FaultsAreThrownToTheCodeThatFaultedAgainAndAgain) {
  // Starts the test binary anew for the child instead of only forking it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FaultsAreThrownToTheCodeThatFaulted(), testing::ExitedWithCode(0), "");
}

void PreviousHandler(int) { std::_Exit(42); }

void RestoringPutsThePreviousHandlerBack() {
  struct sigaction previous{};
  previous.sa_handler = PreviousHandler;
  // Must be set before the install, so that it is the handler to be put back.
  sigaction(SIGSEGV, &previous, nullptr);
  stack_t before{};
  sigaltstack(nullptr, &before);
  Platform::InstallFaultHandlers(ThrowingFilter);
  Check(Platform::FaultHandlersInstalled(), "installed");
  Platform::RestoreFaultHandlers();
  Check(!Platform::FaultHandlersInstalled(), "restored");
  struct sigaction now{};
  sigaction(SIGSEGV, nullptr, &now);
  Check(now.sa_handler == PreviousHandler, "the previous handler is back");
  stack_t after{};
  sigaltstack(nullptr, &after);
  Check(after.ss_sp == before.ss_sp && after.ss_flags == before.ss_flags, "the previous alternate stack is back");
  // Has to come before the fault below: PreviousHandler would end the child with 42 and hide the
  // failed checks.
  if (g_failures != 0) std::_Exit(g_failures);
  WriteThroughNull();
  // Reached only if the write did not fault; 0 is not the expected 42, so the test fails.
  std::_Exit(0);
}

TEST(FaultHandlersDeathTest, RestoringPutsThePreviousHandlerBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RestoringPutsThePreviousHandlerBack(), testing::ExitedWithCode(42), "");
}

void ReturningFilter(const Platform::ExceptionPointers&) { ++g_filterRuns; }

// A filter that does not throw leaves the fault to what was there before.
void AFilterThatReturnsLeavesTheFaultItsPreviousCourse() {
  struct sigaction previous{};
  previous.sa_handler = PreviousHandler;
  sigaction(SIGSEGV, &previous, nullptr);
  Platform::InstallFaultHandlers(ReturningFilter);
  WriteThroughNull();
  std::_Exit(0);
}

TEST(FaultHandlersDeathTest, AFilterThatReturnsLeavesTheFaultItsPreviousCourse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(AFilterThatReturnsLeavesTheFaultItsPreviousCourse(), testing::ExitedWithCode(42), "");
}

void FaultingFilter(const Platform::ExceptionPointers&) {
  ++g_filterRuns;
  // Status 9 tells a second run of the filter apart from the expected death by SIGSEGV.
  if (g_filterRuns > 1) std::_Exit(9);  // the filter must not run for the fault inside it
  WriteThroughNull();
}

void AFaultInsideTheFilterEndsTheProcess() {
  Platform::InstallFaultHandlers(FaultingFilter);
  try {
    WriteThroughNull();
  } catch (...) {
  }
  std::_Exit(0);
}

TEST(FaultHandlersDeathTest, AFaultInsideTheFilterEndsTheProcessWithANote) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Both must hold: the child dies of SIGSEGV and its error output contains the note. An exception
  // caught in the child would end it with 0 instead.
  EXPECT_EXIT(AFaultInsideTheFilterEndsTheProcess(), testing::KilledBySignal(SIGSEGV),
              "a fault while a fault was being handled; the process ends");
}

}  // namespace
