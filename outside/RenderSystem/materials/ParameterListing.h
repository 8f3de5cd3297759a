#pragma once
// An effect parameter as a material lists it to its users.
#include "Render/IMaterialResource.h"
#include "effects/Effect.h"

namespace Varnoth::Render {

// `name` is the text the listing points at; the caller keeps it alive.
CMaterialParameterInfo DescribeParameter(const CEffectParameter& parameter, const char* name);

}  // namespace Varnoth::Render
