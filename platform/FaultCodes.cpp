// Which exception code a machine fault is reported as (the table is in Platform/Faults.h).
#include <csignal>

#include "Platform/Faults.h"

namespace Varnoth::Platform {

namespace {

// These are the values Windows gives to the matching exceptions.
constexpr ULong kDatatypeMisalignment = 0x80000002;
constexpr ULong kInPageError = 0xC0000006;
constexpr ULong kIllegalInstruction = 0xC000001D;
constexpr ULong kArrayBoundsExceeded = 0xC000008C;
constexpr ULong kFloatDivideByZero = 0xC000008E;
constexpr ULong kFloatInexactResult = 0xC000008F;
constexpr ULong kFloatInvalidOperation = 0xC0000090;
constexpr ULong kFloatOverflow = 0xC0000091;
constexpr ULong kFloatUnderflow = 0xC0000093;
constexpr ULong kIntegerOverflow = 0xC0000095;
constexpr ULong kPrivInstruction = 0xC0000096;

// A fault this close to the stack pointer hit the end of the stack: code does not otherwise reach
// unmapped memory right beside its own frames.
constexpr UInt64 kStackReach = 64 * 1024;

// Signal and signal code form the key together, since code numbers repeat between signals.
struct FaultRow {
  int signal;
  int signalCode;
  ULong exceptionCode;
};

constexpr FaultRow kFaults[] = {
    {SIGSEGV, SEGV_MAPERR, kAccessViolation},
    {SIGSEGV, SEGV_ACCERR, kAccessViolation},
    {SIGSEGV, SEGV_PKUERR, kAccessViolation},
    {SIGSEGV, SI_KERNEL, kAccessViolation},
    {SIGSEGV, SEGV_BNDERR, kArrayBoundsExceeded},
    {SIGBUS, BUS_ADRALN, kDatatypeMisalignment},
    {SIGBUS, BUS_ADRERR, kInPageError},
    {SIGBUS, BUS_OBJERR, kInPageError},
    {SIGFPE, FPE_INTDIV, kIntegerDivideByZero},
    {SIGFPE, FPE_INTOVF, kIntegerOverflow},
    {SIGFPE, FPE_FLTDIV, kFloatDivideByZero},
    {SIGFPE, FPE_FLTOVF, kFloatOverflow},
    {SIGFPE, FPE_FLTUND, kFloatUnderflow},
    {SIGFPE, FPE_FLTRES, kFloatInexactResult},
    {SIGFPE, FPE_FLTINV, kFloatInvalidOperation},
    {SIGFPE, FPE_FLTSUB, kArrayBoundsExceeded},
    {SIGILL, ILL_ILLOPC, kIllegalInstruction},
    {SIGILL, ILL_ILLOPN, kIllegalInstruction},
    {SIGILL, ILL_ILLADR, kIllegalInstruction},
    {SIGILL, ILL_ILLTRP, kIllegalInstruction},
    {SIGILL, ILL_COPROC, kIllegalInstruction},
    {SIGILL, ILL_BADSTK, kIllegalInstruction},
    {SIGILL, ILL_PRVOPC, kPrivInstruction},
    {SIGILL, ILL_PRVREG, kPrivInstruction},
};

// The smaller value is taken from the larger because the subtraction is unsigned and would wrap.
// With the stack pointer at 0x50000, address 0x4FFF8 is 8 bytes away and counts as near, while
// 0x30000 is 131072 away, beyond the 65536 allowed.
bool NearStackPointer(UInt64 address, UInt64 stackPointer) {
  UInt64 distance = address > stackPointer ? address - stackPointer : stackPointer - address;
  return distance <= kStackReach;
}

}  // namespace

// Finds the row for the signal and its code, then turns an access violation beside the stack
// pointer into a stack overflow.
ULong ExceptionCodeOf(int signal, int signalCode, UInt64 faultAddress, UInt64 stackPointer) {
  for (const FaultRow& row : kFaults) {
    if (row.signal != signal || row.signalCode != signalCode) continue;
    // With SI_KERNEL the kernel supplies no real fault address, so the distance would mean nothing
    // and the row's code stands.
    if (row.exceptionCode == kAccessViolation && signalCode != SI_KERNEL && NearStackPointer(faultAddress, stackPointer)) {
      return kStackOverflow;
    }
    return row.exceptionCode;
  }
  // Reached for pairs outside the table, such as a SIGSEGV sent by kill, whose code is SI_USER.
  return kUnknownException;
}

}  // namespace Varnoth::Platform
