/*
 * Finds engine services through the kernel's configuration. Published does the lookup and the
 * error handling for both public functions, and LoadMaterial goes on to ask the resource manager
 * it finds for the effect.
 */
#include "meshes/RunningServices.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kMaterialSystem = 702;

template <class I>
I& Published(const char* key) {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  I* found = config.ExistProperty(key) ? static_cast<I*>(config.GetProperty(key).GetInterface(I::iid)) : nullptr;
  if (found == nullptr) Raise(Format("\"%s\" holds no object of interface %d", key, static_cast<int>(I::iid)));
  return *found;
}

}  // namespace

Render::IRenderSystem& RunningRenderSystem() { return Published<Render::IRenderSystem>("RenderSystem.renderSystem"); }

AutoPtr<Render::IMaterialResource> LoadMaterial(const char* effect) {
  AutoPtr<Kelm::IResource> loaded;
  Published<Kelm::IResourceManager>("Kelm.resourceManager").LoadResource(loaded, effect, kMaterialSystem);
  AutoPtr<Render::IMaterialResource> material(loaded);
  // Testing the converted pointer, not `loaded`, lets the material type itself decide whether the
  // load counts.
  if (material == nullptr) Raise(Format("The material %s cannot be loaded", effect));
  return material;
}

}  // namespace Mirevo
