/*
 * Asks the configuration property for its IRenderSystem interface, which makes the closing cast
 * valid; a null answer goes to Raise with the property's name in the message.
 */
#include "processes/RenderSystemLookup.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"

namespace Varnoth::Kelm {

Render::IRenderSystem* FindRenderSystem() {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  ICommon* found = config->GetProperty("RenderSystem.renderSystem").GetInterface(Render::IRenderSystem::iid);
  if (found == nullptr) Raise("\"RenderSystem.renderSystem\" holds no render system");
  return static_cast<Render::IRenderSystem*>(found);
}

}  // namespace Varnoth::Kelm
