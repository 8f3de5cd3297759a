#pragma once
// Reads the text of an effect file. Errors name the file and the line.
#include <string>

#include "effects/Effect.h"

namespace Varnoth::Render {

CEffect ParseEffect(const std::string& text, const std::string& fileName);

// The word that declares a parameter of the type ("dword").
const char* ParameterTypeName(ParameterType type);

}  // namespace Varnoth::Render
