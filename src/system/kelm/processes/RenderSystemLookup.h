#pragma once
// The render system that the frame processes draw with, as the render system publishes it.
#include "Render/IRenderSystem.h"

namespace Varnoth::Kelm {

// "RenderSystem.renderSystem"; an error when it is missing or is no render system.
Render::IRenderSystem* FindRenderSystem();

}  // namespace Varnoth::Kelm
