#pragma once
// Materials for objects that must still work where nothing draws (no resource manager published,
// or an effect that does not load): they are left without a material rather than stopped.
#include "BaseObject.h"
#include "Render/IMaterialResource.h"

namespace Mirevo {

// The effect's material through "Kelm.resourceManager" (resource system 702), or null.
Varnoth::AutoPtr<Varnoth::Render::IMaterialResource> LoadOptionalMaterial(const char* effectFile);

}  // namespace Mirevo
