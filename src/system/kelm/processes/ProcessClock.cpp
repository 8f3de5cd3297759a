/*
 * Forwards both clock readings to the core timers and shares one machine clock, built on first
 * use.
 */
#include "processes/ProcessClock.h"

#include "Timer.h"

namespace Varnoth::Kelm {

ULong CProcessClock::GetNativeTime() { return Core::CTimer::GetNativeTime(); }

UInt64 CProcessClock::ReadCycleCounter() { return Core::CHighPrecisionTimer::GetTime(); }

CProcessClock& CProcessClock::Machine() {
  static CProcessClock machine;
  return machine;
}

}  // namespace Varnoth::Kelm
