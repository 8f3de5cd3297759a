#pragma once
// Materials and textures for objects that must still work where nothing draws (no resource manager
// published, or a file that does not load): they are left without them rather than stopped.
#include "BaseObject.h"
#include "Kelm/IResource.h"
#include "Render/IMaterialResource.h"

namespace Mirevo {

// The named resource of a resource system through "Kelm.resourceManager", or null.
Varnoth::AutoPtr<Varnoth::Kelm::IResource> LoadOptionalResource(const char* name, Varnoth::ULong system);

// The effect's material through "Kelm.resourceManager" (resource system 702), or null.
Varnoth::AutoPtr<Varnoth::Render::IMaterialResource> LoadOptionalMaterial(const char* effectFile);

}  // namespace Mirevo
