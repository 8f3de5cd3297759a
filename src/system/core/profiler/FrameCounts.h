#pragma once
// The counts that a call path and a name's record both keep: how a frame starts and ends for them.
#include "Profiler.h"
#include "profiler/RunningTotal.h"

namespace Varnoth::Core::FrameCounts {

// Clears the frame's counts; a reset frame also clears the totals.
inline void StartFrame(Profiler::NodeData& counts, bool resetFrame) {
  counts.frameCalls = 0;
  counts.frameTicks = 0;
  if (resetFrame) {
    counts.totalCalls = 0;
    counts.runningTotalTicks = 0;
  }
}

// Adds the frame to the running total and keeps the frame's values as the last ones.
inline void EndFrame(Profiler::NodeData& counts, const RunningTotal& runningTotal) {
  counts.runningTotalTicks = runningTotal.Update(counts.runningTotalTicks, counts.frameTicks);
  counts.lastFrameCalls = counts.frameCalls;
  counts.lastTotalCalls = counts.totalCalls;
  counts.lastFrameTicks = counts.frameTicks;
  counts.lastTotalTicks = counts.runningTotalTicks;
}

}  // namespace Varnoth::Core::FrameCounts
