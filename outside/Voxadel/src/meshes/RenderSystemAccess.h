#pragma once
// The running render system ("RenderSystem.renderSystem"), which makes the meshes' buffers.
#include "Render/IRenderSystem.h"

namespace Varnoth::Voxadel {

// Null while none is published.
Render::IRenderSystem* RunningRenderSystem();

}  // namespace Varnoth::Voxadel
