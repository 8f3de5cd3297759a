// The faulting thread's registers as text (the form is in Platform/Faults.h).
#include <ucontext.h>

#include <cinttypes>
#include <cstdio>

#include "Platform/Faults.h"

namespace Varnoth::Platform {

namespace {

// The kernel saves SS beside CS, GS and FS when it says so in the context's flags.
constexpr unsigned long kContextHasSs = 0x2;

// The saved registers are signed; the dump's %llX takes an unsigned value.
unsigned long long Register(const ucontext_t& context, int index) {
  return static_cast<unsigned long long>(context.uc_mcontext.gregs[index]);
}

// One 64-bit slot packs four 16-bit selectors: CS at shift 0, GS at 16, FS at 32 and SS at 48.
// From 0x002B000000000033, shift 0 gives 0x0033 and shift 48 gives 0x002B.
unsigned SegmentOf(const ucontext_t& context, int shift) {
  return static_cast<unsigned>((Register(context, REG_CSGSFS) >> shift) & 0xFFFF);
}

// Reads a selector as it is now, for those the saved context does not hold: 0 is DS, 1 is ES,
// anything else SS.
unsigned CurrentSegment(int which) {
  unsigned short value = 0;
  switch (which) {
    case 0: asm volatile("mov %%ds, %0" : "=r"(value)); break;
    case 1: asm volatile("mov %%es, %0" : "=r"(value)); break;
    default: asm volatile("mov %%ss, %0" : "=r"(value)); break;
  }
  return value;
}

}  // namespace

// The context must be a ucontext_t, as a signal handler receives it. Text beyond the capacity is
// cut, and the output stays terminated as long as the capacity is not 0.
void FormatRegisterDump(const void* machineContext, char* output, std::size_t capacity) {
  const auto& c = *static_cast<const ucontext_t*>(machineContext);
  // Without the flag the top 16 bits of the slot are not a saved SS, so the current one stands in.
  unsigned ss = (c.uc_flags & kContextHasSs) != 0 ? SegmentOf(c, 48) : CurrentSegment(2);
  std::snprintf(output, capacity,
                "\n\nRAX=%016llX  RBX=%016llX  RCX=%016llX  RDX=%016llX  RSI=%016llX"
                "\nRDI=%016llX  RBP=%016llX  RSP=%016llX  RIP=%016llX  FLG=%016llX"
                "\nR8=%016llX   R9=%016llX   R10=%016llX  R11=%016llX"
                "\nR12=%016llX  R13=%016llX  R14=%016llX  R15=%016llX"
                "\nCS=%04X   DS=%04X  SS=%04X  ES=%04X   FS=%04X  GS=%04X",
                Register(c, REG_RAX), Register(c, REG_RBX), Register(c, REG_RCX), Register(c, REG_RDX),
                Register(c, REG_RSI), Register(c, REG_RDI), Register(c, REG_RBP), Register(c, REG_RSP),
                Register(c, REG_RIP), Register(c, REG_EFL), Register(c, REG_R8), Register(c, REG_R9),
                Register(c, REG_R10), Register(c, REG_R11), Register(c, REG_R12), Register(c, REG_R13),
                Register(c, REG_R14), Register(c, REG_R15), SegmentOf(c, 0), CurrentSegment(0), ss,
                CurrentSegment(1), SegmentOf(c, 32), SegmentOf(c, 16));
}

// The address at which the thread was interrupted.
UInt64 InstructionOf(const void* machineContext) {
  return static_cast<UInt64>(static_cast<const ucontext_t*>(machineContext)->uc_mcontext.gregs[REG_RIP]);
}

}  // namespace Varnoth::Platform
