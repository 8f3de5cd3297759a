/*
 * Fetches the resource manager from the kernel's configuration on every call and hands the loaded
 * resource back as a material.
 */
#include "curves/common/MaterialLoading.h"

#include "ConfigSystem.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kMaterialSystem = 702;

}  // namespace

AutoPtr<Render::IMaterialResource> LoadMaterial(const char* effect) {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  // The key is tested before it is read, and the interface after, since a published property may
  // still yield null.
  if (!config.ExistProperty("Kelm.resourceManager")) return nullptr;
  auto* resources = static_cast<Kelm::IResourceManager*>(
      config.GetProperty("Kelm.resourceManager").GetInterface(Kelm::IResourceManager::iid));
  if (resources == nullptr) return nullptr;
  AutoPtr<Kelm::IResource> resource;
  resources->LoadResource(resource, effect, kMaterialSystem);
  return AutoPtr<Render::IMaterialResource>(resource);
}

}  // namespace Mirevo
