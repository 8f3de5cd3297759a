#include "devices/InputErrorText.h"

#include <cstring>

#include "ErrorHandler.h"

namespace Varnoth::Tactor {

const char* InputErrorText(Platform::InputResult result) {
  static char text[256];
  Core::BoundedCopy(text, sizeof text, Platform::InputResultName(result));
  // The separator goes in whole or not at all.
  if (sizeof text - 1 - std::strlen(text) >= 3) {
    Core::BoundedAppend(text, sizeof text, " - ");
    Core::BoundedAppend(text, sizeof text, Platform::InputResultDescription(result));
  }
  return text;
}

}  // namespace Varnoth::Tactor
