#pragma once
// What the process manager keeps of one scheduled process. Records live in a store that never moves
// them, so that the lists, the parents and the usage properties may point at them.
#include <list>

#include "Kelm/IKelmProcess.h"
#include "Kelm/PMExecEnv.h"
#include "Pool.h"

namespace Varnoth::Kelm {

struct ProcessRecord;
using ProcessList = std::list<ProcessRecord*, Core::CPoolAllocator<ProcessRecord*, 4>>;

struct ProcessRecord {
  AutoPtr<IKelmProcess> process;
  ULong due = 0;       // manager's clock: when a timed process runs next
  ULong lastTime = 0;  // process time of the previous call
  CPMExecEnv::TLife life = CPMExecEnv::Infinite;
  ULong period = 0;
  Long priority = 0;
  ULong tini = 0;
  ULong tend = 0;
  Byte subID = 0;
  ULong executions = 0;
  Long id = 0;
  bool initialised = false;
  bool shutDown = false;
  bool running = false;   // ran and did not end; cleared when it is killed
  bool sleeping = false;
  bool ending = false;    // its kill is queued: it runs no more in this frame
  UInt64 cycles = 0;      // since the last statistics round; 64 bits, as 32 wrap within seconds
  float cpuUsage = 0.0f;  // percent, shown by the usage property
  ProcessList subProcesses;
  ProcessRecord* parent = nullptr;  // null for a top-level process
};

using ProcessStore = std::list<ProcessRecord, Core::CPoolAllocator<ProcessRecord, 4>>;

}  // namespace Varnoth::Kelm
