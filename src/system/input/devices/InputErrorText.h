#pragma once
// The text that names a failed device call: "<result name> - <description>", at most 255
// characters, in one buffer that the next failure overwrites.
#include "Platform/InputCodes.h"

namespace Varnoth::Tactor {

const char* InputErrorText(Platform::InputResult result);

}  // namespace Varnoth::Tactor
