#include <chrono>

#include "Platform/Window.h"

namespace Varnoth::Platform {

// Wraps after about 49.7 days, as every user of the tick expects.
std::uint32_t GetTickMilliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace Varnoth::Platform
