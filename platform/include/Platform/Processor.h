#pragma once
// The processor's own instructions: CPUID, the time-stamp counter and the x87 control word, and
// the scheduling that a cycle measurement needs.
#include <cstdint>
#include <memory>

namespace Varnoth::Platform {

struct CpuidRegisters {
  std::uint32_t eax = 0;
  std::uint32_t ebx = 0;
  std::uint32_t ecx = 0;
  std::uint32_t edx = 0;
};

// CPUID exists when the ID flag (bit 21) of the flags register can be toggled.
bool CanToggleCpuidFlag();
CpuidRegisters Cpuid(std::uint32_t leaf);

// The time-stamp counter, read once earlier instructions have completed: LFENCE orders the read
// as a serialising CPUID would, without CPUID's cost (a trap to the hypervisor on virtual
// machines). Inline, so that timing a short section costs little more than the reads.
inline std::uint64_t ReadSerializedTimeStamp() {
  std::uint32_t low;
  std::uint32_t high;
  asm volatile("lfence\n\trdtsc" : "=a"(low), "=d"(high) : : "memory");
  return (std::uint64_t{high} << 32) | low;
}

// The calling thread's x87 control word.
std::uint16_t ReadX87ControlWord();
void WriteX87ControlWord(std::uint16_t word);

// For the length of a cycle measurement: pins the calling thread to the first processor it may
// run on, so that both counter readings come from one processor. The destructor restores the
// thread's processors. The scheduling class is left alone: real-time priority needs a privilege,
// and a restore that failed would leave the process real-time.
class CTimingScope {
public:
  CTimingScope();
  ~CTimingScope();
  CTimingScope(const CTimingScope&) = delete;
  CTimingScope& operator=(const CTimingScope&) = delete;

private:
  struct Saved;
  std::unique_ptr<Saved> m_saved;
};

}  // namespace Varnoth::Platform
