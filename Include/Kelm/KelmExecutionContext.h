#pragma once
// What a process receives with each call: the process manager fills it before every Init, Exec,
// Shutdown, OnSleep and OnWakeUp.
#include "VarnothTypes.h"

namespace Varnoth::Kelm {

// Ten fields, each in a 32-bit slot.
struct CKelmExecutionContext {
  ULong uiSysIniTimeMs = 0;  // native time when the manager's clock started
  ULong uiTimeMs = 0;        // process time of this call (paused time left out)
  ULong uiLastTimeMs = 0;    // process time of the previous call
  Long iLagTimeMs = 0;       // time between the two clock readings that closed the previous frame
  ULong processID = 0;
  Byte subID = 0;
  ULong uiStartTimeMs = 0;
  ULong uiEndTimeMs = 0;
  ULong uiPeriodMs = 0;
  bool bFirstCall = false;
};

static_assert(sizeof(CKelmExecutionContext) == 40, "ten 32-bit slots");

}  // namespace Varnoth::Kelm
