#include "materials/MaterialSystem.h"

#include "materials/MaterialInstance.h"

namespace Varnoth::Render {

AutoPtr<Kelm::CBaseResource> CMaterialSystem::CreateResource(const char* name) {
  AutoPtr<Kelm::CBaseResource> material(new CMaterial(name, this));
  material->Release();  // the creation's own reference
  return material;
}

AutoPtr<Kelm::IResource> CMaterialSystem::GetResourceInterface(Kelm::CBaseResource* resource) {
  auto* instance = new CMaterialInstance(static_cast<CMaterial*>(resource));
  AutoPtr<Kelm::IResource> user(instance);
  instance->Release();
  return user;
}

}  // namespace Varnoth::Render
