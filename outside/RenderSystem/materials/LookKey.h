#pragma once
// The text that tells two material instances' looks apart: equal exactly when the effect and
// every value drawn with are.
#include <string>

#include "effects/Effect.h"
#include "effects/ParameterLookup.h"

namespace Varnoth::Render {

// `effectFile` is the material's resource name; `values` the instance's (set or default).
std::string MakeLookKey(const std::string& effectFile, const CEffect& effect, const CParameterLookup& values);

}  // namespace Varnoth::Render
