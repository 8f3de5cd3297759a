#pragma once
// The running render system ("RenderSystem.renderSystem"), which makes the meshes' buffers.
#include "Render/IRenderSystem.h"

namespace Varnoth::Voxadel {

// Null while none is published, and once its context has gone with the window.
Render::IRenderSystem* RunningRenderSystem();

}  // namespace Varnoth::Voxadel
