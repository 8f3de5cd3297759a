#include "meshes/RenderSystemAccess.h"

#include "ConfigSystem.h"
#include "Kernel.h"

namespace Varnoth::Voxadel {

Render::IRenderSystem* RunningRenderSystem() {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr || !config->ExistProperty("RenderSystem.renderSystem")) return nullptr;
  ICommon* published = config->GetPropertyObject("RenderSystem.renderSystem");
  auto* render = published != nullptr
                    ? static_cast<Render::IRenderSystem*>(published->GetInterface(Render::IRenderSystem::iid))
                    : nullptr;
  // After the window's close has taken the context, changes wait for a draw that never comes.
  return render != nullptr && render->GetStatus() == Render::IRenderSystem::eStatusUsable ? render : nullptr;
}

}  // namespace Varnoth::Voxadel
