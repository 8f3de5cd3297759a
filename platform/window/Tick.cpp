#include "Platform/Clock.h"
#include "Platform/Window.h"

namespace Varnoth::Platform {

// Wraps after about 49.7 days, as every user of the tick expects.
std::uint32_t GetTickMilliseconds() {
  return static_cast<std::uint32_t>(ReadMonotonicCounter() / (MonotonicCounterFrequency() / 1000));
}

}  // namespace Varnoth::Platform
