// The names that reports give the exception codes of machine faults.
#include "diagnostics/CrashFilter.h"

namespace Varnoth::Core {

namespace {

// Pairs a code with a string literal, so a name handed out stays valid for the whole run and is
// never freed.
struct ExceptionName {
  ULong code;
  const char* name;
};

// The codes are all distinct, so the order of the rows doesn't matter and a new code needs only a
// new row.
constexpr ExceptionName kNames[] = {
    {0x80000001, "Guard Page"},
    {0x80000002, "Datatype Misalignment"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single Step"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "Exception in Page Error"},
    {0xC0000008, "Invalid Handle"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Float Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Priv Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xE06D7363, "Microsoft C++ Exception"},
};

}  // namespace

// Scans the table from the top: 0xC0000094 gives "Integer Divide by Zero". The result is never
// null, so it can go straight into a format.
const char* GetExceptionName(ULong code) {
  for (const ExceptionName& entry : kNames) {
    if (entry.code == code) return entry.name;
  }
  return "Unknown Exception";
}

}  // namespace Varnoth::Core
