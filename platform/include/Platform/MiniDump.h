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
//   stack bytes     S bytes  the stack from the stack pointer towards its base, as far as it can
//                            be read, at most 64 KiB
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "VarnothTypes.h"

namespace Varnoth::Platform {

// What a fault hands to the filter and the dump writer: the signal and its si_code, the address
// that faulted, the machine context (a ucontext_t) of the faulting thread, and the exception code
// the fault is reported as (Platform/Faults.h).
struct ExceptionPointers {
  Long signal = 0;
  Long signalCode = 0;
  UInt64 faultAddress = 0;
  const void* context = nullptr;
  ULong exceptionCode = 0;
};

// Writes a dump of the calling thread's state in `pointers` into the file at `path`, made or
// emptied, readable by its owner alone (it holds process memory); false when the file cannot be
// written. Safe in a signal handler: it allocates nothing and calls only async-signal-safe
// functions, with dl_iterate_phdr for the module list and one buffer of its own, so one dump is
// written at a time. The loader's lock that dl_iterate_phdr takes is recursive: a fault inside the
// loader on this thread does not stop it.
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

// Takes the user's short month names and the local time zone's offset from UTC now, so that a
// dump can be named inside a signal handler, where neither the locale nor the zone database may be
// read. The engine's load does this; a dump named later uses the offset of that moment.
void PrepareDumpNaming();

// Makes the file for the dump of a fault at `when`: "Dumps/<date> <time>.dmp" under the current
// directory, the date as day.month.year with the short month name ("16.Dec.2026") and the time as
// hours.minutes.seconds on the 24-hour clock; "??.???.???? ??.??.???" when the time is unknown
// ((time_t)-1). The folder "Dumps" is created when it is missing. An existing dump is never
// replaced: the name takes " (2)", " (3)" ... before ".dmp" until it is new. The file is created
// empty, readable and writable by its owner alone. `path` receives the name (at most capacity-1
// characters), also when the file could not be made, which answers false. Safe in a signal handler.
bool CreateDumpFile(std::time_t when, char* path, std::size_t capacity);

}  // namespace Varnoth::Platform
