/*
 * Looks the render system up in the kernel's configuration at every call and keeps no pointer of
 * its own.
 */
#include "meshes/RunningRenderSystem.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"

namespace Mirevo {

using namespace Varnoth;

Render::IRenderSystem& RunningRenderSystem() {
  constexpr const char* kKey = "RenderSystem.renderSystem";
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  // A missing key and a property without the interface both give null, so one check below covers
  // both.
  auto* found = config.ExistProperty(kKey) ? static_cast<Render::IRenderSystem*>(
                                                 config.GetProperty(kKey).GetInterface(Render::IRenderSystem::iid))
                                           : nullptr;
  if (found == nullptr) Raise(Format("\"%s\" holds no render system", kKey));
  return *found;
}

}  // namespace Mirevo
