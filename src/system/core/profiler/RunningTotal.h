#pragma once
// The profiler's running totals: the plain sum of the frames since a reset while there are at most
// N of them, then an exponential moving average with weight 1/N, scaled by the frame count. Divided
// by the frame count, a running total reads as the average per frame over roughly the last N frames.
#include "VarnothTypes.h"

namespace Varnoth::Core {

class RunningTotal {
public:
  // `frame` counts the frames since the reset, the current one included.
  RunningTotal(ULong frame, Long valuableFrames);

  // N of a setting: fewer than one valuable frame would divide by zero, so such settings count as one.
  static ULong ValuableFrames(Long setting) { return setting < 1 ? 1u : static_cast<ULong>(setting); }

  // The total after a frame that adds `frameValue` to `total`.
  UInt64 Update(UInt64 total, UInt64 frameValue) const;

private:
  ULong m_frame;
  ULong m_valuableFrames;
};

}  // namespace Varnoth::Core
