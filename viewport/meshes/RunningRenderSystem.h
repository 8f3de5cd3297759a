#pragma once
// The running render system, through which the simple meshes make their buffers.
#include "Render/IRenderSystem.h"

namespace Mirevo {

// The render system published as "RenderSystem.renderSystem"; an error when there is none.
Varnoth::Render::IRenderSystem& RunningRenderSystem();

}  // namespace Mirevo
