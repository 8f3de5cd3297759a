/*
 * Wraps the x86 instructions behind processor identification and the x87 control word, and holds a
 * thread on one processor for the life of a timing scope.
 */
#include "Platform/Processor.h"

#include <cpuid.h>
#include <pthread.h>
#include <sched.h>
#include <x86intrin.h>

namespace Varnoth::Platform {

// Flips bit 21 of the flags and reads them back: the change holds only where the processor has the
// CPUID instruction. The caller's flags are put back before the answer is formed.
bool CanToggleCpuidFlag() {
  constexpr unsigned long long kIdFlag = 1ull << 21;
  unsigned long long before = __readeflags();
  __writeeflags(before ^ kIdFlag);
  unsigned long long after = __readeflags();
  __writeeflags(before);
  return ((before ^ after) & kIdFlag) != 0;
}

// Subleaf 0 is passed because some leaves read ECX as a second selector.
CpuidRegisters Cpuid(std::uint32_t leaf) {
  CpuidRegisters registers;
  __cpuid_count(leaf, 0, registers.eax, registers.ebx, registers.ecx, registers.edx);
  return registers;
}

std::uint16_t ReadX87ControlWord() {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void WriteX87ControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

struct CTimingScope::Saved {
  cpu_set_t affinity;
  bool affinitySaved = false;
};

CTimingScope::CTimingScope() : m_saved(std::make_unique<Saved>()) {
  pthread_t self = pthread_self();
  Saved& saved = *m_saved;
  CPU_ZERO(&saved.affinity);
  saved.affinitySaved = pthread_getaffinity_np(self, sizeof saved.affinity, &saved.affinity) == 0;
  if (!saved.affinitySaved) return;
  // Pins the thread to the lowest-numbered processor it was already allowed to use.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &saved.affinity)) continue;
    cpu_set_t first;
    CPU_ZERO(&first);
    CPU_SET(cpu, &first);
    pthread_setaffinity_np(self, sizeof first, &first);
    break;
  }
}

// Must run on the thread that built the scope, as it restores the calling thread's affinity.
CTimingScope::~CTimingScope() {
  if (m_saved->affinitySaved) pthread_setaffinity_np(pthread_self(), sizeof m_saved->affinity, &m_saved->affinity);
}

}  // namespace Varnoth::Platform
