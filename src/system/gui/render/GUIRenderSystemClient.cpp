// A batch of GUI quads. (Being built.)
#include "Wexel/GUIRenderSystemClient.h"

namespace Varnoth::Wexel {

const ULong CGUIRenderSystemClient::BatchSize = 10000;

CGUIRenderSystemClient::CGUIRenderSystemClient() = default;

void CGUIRenderSystemClient::RenderPrimitives(Render::IRenderSystemRasterizer*) {}

}  // namespace Varnoth::Wexel
