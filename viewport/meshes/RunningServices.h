#pragma once
// The engine services the simple meshes draw and load through: the running render system and
// materials loaded by the running resource manager.
#include "BaseObject.h"
#include "Render/IMaterialResource.h"
#include "Render/IRenderSystem.h"

namespace Mirevo {

// The render system published as "RenderSystem.renderSystem"; an error when there is none.
Varnoth::Render::IRenderSystem& RunningRenderSystem();

// A material of its own over the effect file, loaded through "Kelm.resourceManager"; an error
// naming the file when it cannot be loaded.
Varnoth::AutoPtr<Varnoth::Render::IMaterialResource> LoadMaterial(const char* effect);

}  // namespace Mirevo
