/*
 * Finds the resource manager through the kernel's configuration on each call, keeping no pointer,
 * so a manager that starts or goes later is noticed.
 */
#include "ResourceAccess.h"

#include "ConfigSystem.h"
#include "Kernel.h"

namespace Varnoth::Voxadel {

Kelm::IResourceManager* RunningResourceManager() {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr || !config->ExistProperty("Kelm.resourceManager")) return nullptr;
  ICommon* manager = config->GetPropertyObject("Kelm.resourceManager");
  return manager != nullptr ? static_cast<Kelm::IResourceManager*>(manager->GetInterface(Kelm::IResourceManager::iid))
                            : nullptr;
}

AutoPtr<ICommon> LoadResourceObject(const char* text, ULong system) {
  Kelm::IResourceManager* manager = RunningResourceManager();
  if (manager == nullptr || manager->GetResourceSystem(system) == nullptr) return {};
  // Stays empty unless the load fills it, and that is how a failure reaches the caller:
  // LoadResource's own result is not read.
  AutoPtr<Kelm::IResource> resource;
  manager->LoadResource(resource, text, system);
  return AutoPtr<ICommon>(resource);
}

}  // namespace Varnoth::Voxadel
