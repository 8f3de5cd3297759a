#include "profiler/RunningTotal.h"

namespace Varnoth::Core {

RunningTotal::RunningTotal(ULong frame, Long valuableFrames)
    : m_frame(frame), m_valuableFrames(ValuableFrames(valuableFrames)) {}

UInt64 RunningTotal::Update(UInt64 total, UInt64 frameValue) const {
  if (m_frame <= 1) return frameValue;
  // Up to N frames the formula below is exactly the sum; in doubles it may come out a tick short.
  if (m_frame <= m_valuableFrames) return total + frameValue;
  const double f = m_frame;
  const double n = m_valuableFrames;
  const double result = static_cast<double>(total) * (1.0 - 1.0 / n) * (1.0 + 1.0 / (f - 1.0)) +
                        static_cast<double>(frameValue) * f / n;
  return static_cast<UInt64>(result);
}

}  // namespace Varnoth::Core
