/*
 * Looks the resource manager up anew on each call and loads through it, so callers must test the
 * result for null before using it.
 */
#include "curves/common/OptionalMaterial.h"

#include "ConfigSystem.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kMaterialSystem = 702;
constexpr const char kResourceManagerKey[] = "Kelm.resourceManager";

}  // namespace

AutoPtr<Kelm::IResource> LoadOptionalResource(const char* name, ULong system) {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty(kResourceManagerKey)) return nullptr;
  auto* resources = static_cast<Kelm::IResourceManager*>(
      config.GetProperty(kResourceManagerKey).GetInterface(Kelm::IResourceManager::iid));
  // A property that exists can still yield no manager, hence this second test.
  if (resources == nullptr) return nullptr;
  AutoPtr<Kelm::IResource> resource;
  resources->LoadResource(resource, name, system);
  return resource;
}

AutoPtr<Render::IMaterialResource> LoadOptionalMaterial(const char* effectFile) {
  // Only the resource system is fixed here; the null cases all come from LoadOptionalResource.
  return AutoPtr<Render::IMaterialResource>(LoadOptionalResource(effectFile, kMaterialSystem));
}

}  // namespace Mirevo
