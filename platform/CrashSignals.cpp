// Machine faults taken as signals on an alternate stack and handed to the engine's filter.
#include <signal.h>
#include <ucontext.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>

#include "Platform/Faults.h"

namespace Varnoth::Platform {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t kSignalCount = std::size(kFaultSignals);
// Room for the filter's stack walk, symbol look-ups and the exception it builds, also when the
// thread's own stack is used up. A guard page below it stops an overrun.
constexpr std::size_t kAlternateStackSize = 1 << 20;
constexpr std::size_t kGuardSize = 1 << 16;

struct Installation {
  bool active = false;
  struct sigaction previous[kSignalCount];
  stack_t previousStack{};
  void* mapping = nullptr;  // the guard, then the alternate stack
};

Installation g_installation;
std::atomic<FaultFilter> g_filter{nullptr};
std::atomic<bool> g_handling{false};

// Marks the time the filter runs. It ends when the filter returns, or when the exception it throws
// leaves the handler.
class HandlingFault {
public:
  HandlingFault() { g_handling.store(true); }
  ~HandlingFault() { g_handling.store(false); }
  HandlingFault(const HandlingFault&) = delete;
  HandlingFault& operator=(const HandlingFault&) = delete;
};

void SetDisposition(int signal, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

[[noreturn]] void EndOnNestedFault(int signal) {
  WriteToStandardError("Varnoth: a fault while a fault was being handled; the process ends\n");
  SetDisposition(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

int IndexOf(int signal) {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (kFaultSignals[i] == signal) return static_cast<int>(i);
  }
  return -1;
}

// The fault takes the course it had before: a fault of the code comes back when its instruction
// runs again, a signal sent by a process is sent again.
void PassOn(int signal, const siginfo_t* info) {
  int index = IndexOf(signal);
  if (index >= 0) sigaction(signal, &g_installation.previous[index], nullptr);
  if (info->si_code <= 0) raise(signal);
}

void OnFault(int signal, siginfo_t* info, void* context) {
  if (g_handling.load()) EndOnNestedFault(signal);
  if (FaultFilter filter = g_filter.load()) {
    HandlingFault handling;
    ExceptionPointers pointers;
    pointers.signal = signal;
    pointers.signalCode = info->si_code;
    pointers.faultAddress = reinterpret_cast<UInt64>(info->si_addr);
    pointers.context = context;
    UInt64 stackPointer = static_cast<UInt64>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RSP]);
    pointers.exceptionCode = ExceptionCodeOf(signal, info->si_code, pointers.faultAddress, stackPointer);
    filter(pointers);
  }
  PassOn(signal, info);
}

bool MakeAlternateStack() {
  void* mapping = mmap(nullptr, kGuardSize + kAlternateStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping == MAP_FAILED) return false;
  mprotect(mapping, kGuardSize, PROT_NONE);
  stack_t stack{};
  stack.ss_sp = static_cast<char*>(mapping) + kGuardSize;
  stack.ss_size = kAlternateStackSize;
  if (sigaltstack(&stack, &g_installation.previousStack) != 0) {
    munmap(mapping, kGuardSize + kAlternateStackSize);
    return false;
  }
  g_installation.mapping = mapping;
  return true;
}

// The filter may run on the alternate stack while this runs: the stack stays then.
void DropAlternateStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_ONSTACK) != 0) return;
  sigaltstack(&g_installation.previousStack, nullptr);
  munmap(g_installation.mapping, kGuardSize + kAlternateStackSize);
  g_installation.mapping = nullptr;
}

}  // namespace

bool InstallFaultHandlers(FaultFilter filter) {
  g_filter.store(filter);
  if (g_installation.active) return true;
  if (!MakeAlternateStack()) return false;
  struct sigaction action{};
  action.sa_sigaction = OnFault;
  // SA_NODEFER: the filter leaves by a throw, never by returning, so the signal must not stay
  // blocked for the faults that come after.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &action, &g_installation.previous[i]);
  g_installation.active = true;
  return true;
}

void RestoreFaultHandlers() {
  if (!g_installation.active) return;
  for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &g_installation.previous[i], nullptr);
  g_installation.active = false;
  g_filter.store(nullptr);
  DropAlternateStack();
}

bool FaultHandlersInstalled() { return g_installation.active; }

void WriteToStandardError(const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

}  // namespace Varnoth::Platform
