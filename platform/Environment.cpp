/*
 * True only when VARNOTH_NONINTERACTIVE is exactly "1"; unset or any other text means interactive.
 */
#include "Platform/Environment.h"

#include <cstdlib>
#include <cstring>

namespace Varnoth::Platform {

bool IsNonInteractive() {
  const char* value = std::getenv("VARNOTH_NONINTERACTIVE");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace Varnoth::Platform
