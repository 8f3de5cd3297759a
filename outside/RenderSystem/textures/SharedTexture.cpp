/*
 * Finds the resource manager through the configuration on each call and asks it for the named
 * texture under the texture system's id, whichever system the request came through.
 */
#include "textures/SharedTexture.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "textures/TextureSystem.h"

namespace Varnoth::Render {

AutoPtr<Kelm::IResource> LoadSharedTexture(const char* file) {
  // Returns before the manager is looked up, so a null name raises nothing even when no manager is
  // set.
  if (file == nullptr) return {};
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  auto* manager = static_cast<Kelm::IResourceManager*>(
      config->GetProperty("Kelm.resourceManager").GetInterface(Kelm::IResourceManager::iid));
  if (manager == nullptr) Raise("\"Kelm.resourceManager\" holds no resource manager");
  AutoPtr<Kelm::IResource> texture;
  manager->LoadResource(texture, file, CTextureSystem::implID);
  return texture;
}

}  // namespace Varnoth::Render
