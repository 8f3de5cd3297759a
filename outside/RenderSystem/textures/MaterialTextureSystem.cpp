/*
 * Passes a request on to LoadSharedTexture, so system 700 does the loading.
 */
#include "textures/MaterialTextureSystem.h"

#include "textures/SharedTexture.h"

namespace Varnoth::Render {

AutoPtr<Kelm::IResource> CMaterialTextureSystem::LoadResource(const char* name) { return LoadSharedTexture(name); }

}  // namespace Varnoth::Render
