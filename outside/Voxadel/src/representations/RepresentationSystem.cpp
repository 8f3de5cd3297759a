/*
 * Makes the resources of the representation system: CreateResource gives a new, still unloaded
 * resource that has this system as its owner, and GetResourceInterface hands out its IResource.
 */
#include "representations/RepresentationSystem.h"

#include "representations/RepresentationResource.h"

namespace Varnoth::Voxadel {

AutoPtr<Kelm::CBaseResource> CRepresentationSystem::CreateResource(const char* name) {
  AutoPtr<Kelm::CBaseResource> representation(new CRepresentationResource(name, this));
  representation->Release();  // the creation's own reference
  return representation;
}

AutoPtr<Kelm::IResource> CRepresentationSystem::GetResourceInterface(Kelm::CBaseResource* resource) {
  return AutoPtr<Kelm::IResource>(resource);
}

}  // namespace Varnoth::Voxadel
