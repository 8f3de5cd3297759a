#include "meshes/RenderSystemAccess.h"

#include "ConfigSystem.h"
#include "Kernel.h"

namespace Varnoth::Voxadel {

Render::IRenderSystem* RunningRenderSystem() {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr || !config->ExistProperty("RenderSystem.renderSystem")) return nullptr;
  ICommon* published = config->GetPropertyObject("RenderSystem.renderSystem");
  return published != nullptr ? static_cast<Render::IRenderSystem*>(published->GetInterface(Render::IRenderSystem::iid))
                               : nullptr;
}

}  // namespace Varnoth::Voxadel
