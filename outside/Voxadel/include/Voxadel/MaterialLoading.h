#pragma once
// Materials for meshes and sprites, loaded from their effect files through the running resource
// manager ("Kelm.resourceManager", resource system 702).
#include "BaseObject.h"
#include "Render/IMaterialResource.h"

namespace Varnoth::Voxadel {

// A material instance of its own over the effect; an error naming the file when there is no
// resource manager or material system, or the file does not load.
AutoPtr<Render::IMaterialResource> LoadMaterial(const char* effectFile);

}  // namespace Varnoth::Voxadel
