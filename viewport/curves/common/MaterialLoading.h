#pragma once
// Materials the viewport's own line drawings load by effect name through the published resource
// manager.
#include "BaseObject.h"
#include "Render/IMaterialResource.h"

namespace Mirevo {

// The material of the effect, or null when there is no resource manager or the effect does not load.
Varnoth::AutoPtr<Varnoth::Render::IMaterialResource> LoadMaterial(const char* effect);

}  // namespace Mirevo
