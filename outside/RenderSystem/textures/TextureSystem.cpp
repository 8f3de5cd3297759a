/*
 * Supplies the base resource system with CTexture objects that name it as their owner, which lets
 * an unloaded texture load itself again. The image library is hosted for exactly this object's
 * lifetime.
 */
#include "textures/TextureSystem.h"

#include "textures/ImageHost.h"
#include "textures/Texture.h"

namespace Varnoth::Render {

CTextureSystem::CTextureSystem() { HostImageLibrary(); }

CTextureSystem::~CTextureSystem() { LeaveImageLibrary(); }

AutoPtr<Kelm::CBaseResource> CTextureSystem::CreateResource(const char* name) {
  AutoPtr<Kelm::CBaseResource> texture(new CTexture(name, this));
  // The AutoPtr holds its own reference, so without this release the texture would never be freed.
  texture->Release();  // the creation's own reference
  return texture;
}

AutoPtr<Kelm::IResource> CTextureSystem::GetResourceInterface(Kelm::CBaseResource* resource) {
  return AutoPtr<Kelm::IResource>(resource);
}

}  // namespace Varnoth::Render
