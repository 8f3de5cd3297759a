/*
 * Loads a material resource from its effect file and raises an error naming that file when nothing
 * comes back, so callers need no null check.
 */
#include "Voxadel/MaterialLoading.h"

#include "ErrorHandler.h"
#include "ResourceAccess.h"
#include "Voxadel/PropertyTypes.h"

namespace Varnoth::Voxadel {

AutoPtr<Render::IMaterialResource> LoadMaterial(const char* effectFile) {
  AutoPtr<Render::IMaterialResource> material = LoadResourceObject(effectFile, eObjectKindMaterial);
  if (material == nullptr) Raise(Format("The material \"%s\" could not be loaded", effectFile));
  return material;
}

}  // namespace Varnoth::Voxadel
