#pragma once
// Machine faults (a bad memory access, a division by zero, an illegal instruction) as the engine
// sees them: POSIX signals taken on an alternate stack, named by the exception codes the engine
// reports, and handed to one filter, which may throw a C++ exception to the faulting code. For the
// throw to reach the code's handlers, every module is built with -fnon-call-exceptions.
//
// Signals and si_code values mapped to exception codes (ExceptionCodeOf); any other pair gives 0,
// which the engine names "Unknown Exception":
//   SIGSEGV  SEGV_MAPERR, SEGV_ACCERR, SEGV_PKUERR   0xC0000005 Access Violation, or
//                                                    0xC00000FD Stack Overflow when the address
//                                                    lies within 64 KiB of the stack pointer
//            SI_KERNEL (a general protection fault)  0xC0000005 Access Violation
//            SEGV_BNDERR                             0xC000008C Array Bounds Exceeded
//   SIGBUS   BUS_ADRALN                              0x80000002 Datatype Misalignment
//            BUS_ADRERR, BUS_OBJERR                  0xC0000006 Exception in Page Error
//   SIGFPE   FPE_INTDIV                              0xC0000094 Integer Divide by Zero
//            FPE_INTOVF                              0xC0000095 Integer Overflow
//            FPE_FLTDIV                              0xC000008E Float Divide by Zero
//            FPE_FLTOVF                              0xC0000091 Float Overflow
//            FPE_FLTUND                              0xC0000093 Float Underflow
//            FPE_FLTRES                              0xC000008F Float Inexact Result
//            FPE_FLTINV                              0xC0000090 Float Invalid Operation
//            FPE_FLTSUB                              0xC000008C Array Bounds Exceeded
//   SIGILL   ILL_ILLOPC, ILL_ILLOPN, ILL_ILLADR,     0xC000001D Illegal Instruction
//            ILL_ILLTRP, ILL_COPROC, ILL_BADSTK
//            ILL_PRVOPC, ILL_PRVREG                  0xC0000096 Priv Instruction
// A signal sent by a process (kill, raise) is no fault of the code and stays unmapped.
#include <cstddef>

#include "Platform/MiniDump.h"
#include "VarnothTypes.h"

namespace Varnoth::Platform {

constexpr ULong kAccessViolation = 0xC0000005;
constexpr ULong kStackOverflow = 0xC00000FD;
constexpr ULong kIntegerDivideByZero = 0xC0000094;
constexpr ULong kUnknownException = 0;

// The exception code of a fault by the table above; kUnknownException when unmapped.
ULong ExceptionCodeOf(int signal, int signalCode, UInt64 faultAddress, UInt64 stackPointer);

// The faulting thread's registers in the engine's x86-64 form: a blank line, then
//   RAX=<16 hex>  RBX=...  RCX=...  RDX=...  RSI=...
//   RDI=...  RBP=...  RSP=...  RIP=...  FLG=<RFLAGS>
//   R8=...   R9=...   R10=...  R11=...
//   R12=...  R13=...  R14=...  R15=...
//   CS=<4 hex>   DS=...  SS=...  ES=...   FS=...  GS=...
// Registers with a 32-bit counterpart keep that register's place; R8 to R15 follow them. The
// kernel does not save DS and ES of a 64-bit thread: they are read as they are in the handler,
// where user code cannot have changed them. Writes at most capacity-1 characters.
void FormatRegisterDump(const void* context, char* output, std::size_t capacity);
// The faulting instruction of a machine context.
UInt64 InstructionOf(const void* context);

// Called on the faulting thread, on the alternate stack, with the signal still unblocked. It may
// throw to the faulting code, or end the process; when it returns, the fault takes the course it
// had before the handlers were installed.
using FaultFilter = void (*)(const ExceptionPointers& pointers);

// Takes SIGSEGV, SIGBUS, SIGFPE and SIGILL on an alternate stack of the calling thread (other
// threads run their handler on their own stack) and hands each fault to `filter`. The previous
// dispositions, the previous alternate stack and `filter` are kept; installing again replaces the
// filter only. False when the system refuses.
bool InstallFaultHandlers(FaultFilter filter);
// Puts back what InstallFaultHandlers found. Safe inside the filter: the alternate stack in use
// then stays mapped.
void RestoreFaultHandlers();
bool FaultHandlersInstalled();

// One fault is handled at a time. A fault while the filter runs (a damaged stack, a fault in the
// allocator) is not handed to it again: a one-line note goes to standard error, the signal's
// disposition becomes the default one and the signal is raised again, which ends the process.

// Writes a text to standard error with write(2) alone.
void WriteToStandardError(const char* text);

}  // namespace Varnoth::Platform
