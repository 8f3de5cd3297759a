#pragma once
// What the process script class and the tests share: the record of every call its script objects
// were sent, and the answer their step method gives.
#include <cstdint>
#include <string>
#include <vector>

#include "VarnothTypes.h"

namespace ProcessScriptTesting {

struct ProcessScriptCall {
  std::string selector;
  const void* context = nullptr;  // the pushed opaque pointer
  Varnoth::ULong processID = 0;   // read through it, as a process context
  const void* proxy = nullptr;    // the native object the call came through
};

// Exported by the fixture plug-in (found with dlsym).
struct ProcessScriptRecord {
  std::vector<ProcessScriptCall> calls;
  int liveObjects = 0;
  std::int64_t stepAnswer = 0;  // what "exec:" answers
};
using ProcessScriptRecordFunction = ProcessScriptRecord* (*)();

}  // namespace ProcessScriptTesting
