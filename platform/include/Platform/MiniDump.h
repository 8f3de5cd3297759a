#pragma once
// The dump of a process's state at a fault, in the engine's own binary format.
//
// File layout, little-endian, fields in this order, no padding:
//   magic           4 bytes  "VDMP"
//   version         u32      1
//   thread id       u32      the kernel's id of the dumped thread
//   signal          i32      the fault's signal number (0 when the state was captured on purpose)
//   fault address   u64      the address that faulted (0 when none)
//   register count  u32      R
//   registers       R x { name: u8 length + bytes, value: u64 }
//   module count    u32      M
//   modules         M x { load address: u64, build id: u32 length + bytes,
//                         path: u32 length + bytes }
//   stack address   u64      the stack pointer of the dumped state
//   stack size      u32      S
//   stack bytes     S bytes  the stack from the stack pointer towards its base, at most 64 KiB
#include <ctime>
#include <string>
#include <vector>

#include "VarnothTypes.h"

namespace Varnoth::Platform {

// What a fault hands to the dump writer: the signal, its faulting address and the machine
// context (a ucontext_t) of the faulting thread.
struct ExceptionPointers {
  Long signal = 0;
  UInt64 faultAddress = 0;
  const void* context = nullptr;
};

// Writes a dump of the calling thread's state in `pointers`; false when the file cannot be made.
bool WriteMiniDump(const char* path, const ExceptionPointers& pointers);

struct DumpRegister {
  std::string name;
  UInt64 value = 0;
};

struct DumpModule {
  UInt64 loadAddress = 0;
  std::vector<Byte> buildId;
  std::string path;
};

struct DumpContents {
  ULong threadId = 0;
  Long signal = 0;
  UInt64 faultAddress = 0;
  std::vector<DumpRegister> registers;
  std::vector<DumpModule> modules;
  UInt64 stackAddress = 0;
  std::vector<Byte> stack;
};

// Reads a dump back; false with `error` set when the file is missing, not a dump, or cut short.
bool ReadMiniDump(const char* path, DumpContents& contents, std::string& error);

// A readable listing of a dump's contents.
std::string DescribeMiniDump(const DumpContents& contents);

// Where the dump of a fault at `when` goes: "Dumps/<date> <time>.dmp" under the current directory,
// the date as day.month.year with the locale's short month name ("16.Dec.2026") and the time as
// hours.minutes.seconds on the 24-hour clock. A part that cannot be formatted reads "??.???.????"
// or "??.??.???". The folder "Dumps" is created when it is missing.
std::string MakeDumpPath(std::time_t when);

}  // namespace Varnoth::Platform
