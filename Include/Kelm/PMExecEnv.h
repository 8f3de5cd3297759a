#pragma once
// How a process asks to be scheduled: every frame or on a period, with a priority, and within a
// time window when its life is Normal.
#include "VarnothTypes.h"

namespace Varnoth::Kelm {

struct CPMExecEnv {
  enum TLife : std::int32_t { Infinite = 0, Normal = 1 };
  // Any value orders; these are the named steps.
  enum TPriority : std::int32_t {
    LowPriority = 0,
    BelowNormalPriority = 25,
    NormalPriority = 50,
    AboveNormalPriority = 75,
    HighPriority = 100,
  };
  static constexpr ULong NoEnd = 0xFFFFFFFFu;

  CPMExecEnv() = default;
  // No time window.
  CPMExecEnv(ULong period, TPriority order, Byte tag) : periodms(period), priority(order), subID(tag) {}
  // Runs after `start` and ends after `end`.
  CPMExecEnv(ULong period, TPriority order, ULong start, ULong end, Byte tag)
      : life(Normal), periodms(period), priority(order), tini(start), tend(end), subID(tag) {}
  // Runs after `start`, with no end.
  CPMExecEnv(ULong period, TPriority order, ULong start, Byte tag)
      : CPMExecEnv(period, order, start, NoEnd, tag) {}

  TLife life = Infinite;
  ULong periodms = 0;  // 0: every frame
  TPriority priority = LowPriority;
  ULong tini = 0;
  ULong tend = 0;  // NoEnd: no end
  Byte subID = 0;  // the caller's tag, handed back in the context
};

}  // namespace Varnoth::Kelm
