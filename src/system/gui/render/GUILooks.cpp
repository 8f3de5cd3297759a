/*
 * Makes the materials that GUI quads draw with. Each look loads its effect through the running
 * resource manager, sets the one parameter that sets it apart, and passes through the shared
 * cache, whose instance is what the caller gets.
 */
#include "render/GUILooks.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Voxadel/MaterialLooks.h"

namespace Varnoth::Wexel {

namespace {

constexpr ULong kMaterialSystem = 702;

Kelm::IResourceManager& RunningResources() {
  auto* resources = static_cast<Kelm::IResourceManager*>(Core::CKernel::GetInstance()
                                                             .GetConfigSystem()
                                                             ->GetProperty("Kelm.resourceManager")
                                                             .GetInterface(Kelm::IResourceManager::iid));
  // Raising here lets the callers use the reference without a check of their own.
  if (resources == nullptr) Raise("\"Kelm.resourceManager\" holds no resource manager");
  return *resources;
}

// The negated test catches NaN, for which every comparison is false. The upper bound keeps the
// result within 8 bits, so PackColour can shift and join channels without overlap.
ULong Channel(float component) {
  if (!(component > 0.0f)) return 0;  // NaN too
  if (component >= 1.0f) return 255;
  return static_cast<ULong>(component * 255.0f);
}

}  // namespace

AutoPtr<Render::IMaterialResource> LoadGUIMaterial(Kelm::IResourceManager& resources, const char* effect) {
  AutoPtr<Kelm::IResource> loaded;
  resources.LoadResource(loaded, effect, kMaterialSystem);
  AutoPtr<Render::IMaterialResource> material(loaded);
  if (material == nullptr) Raise(Format("The GUI's effect %s cannot be loaded", effect));
  return material;
}

// Alpha is w and goes in the top byte: (1, 0.5, 0, 1) gives 0xFFFF7F00, as 0.5 * 255 = 127.5 is
// cut to 127.
ULong PackColour(const Math::CPoint4f& colour) {
  return Channel(colour.w) << 24 | Channel(colour.x) << 16 | Channel(colour.y) << 8 | Channel(colour.z);
}

// The instance is set up while it is the caller's alone; the cache may then hand out another of
// the same look, which nobody changes.
AutoPtr<Render::IMaterialResource> SolidLook(const Math::CPoint4f& colour) {
  AutoPtr<Render::IMaterialResource> material = LoadGUIMaterial(RunningResources(), kSolidEffect);
  material->GetParameters()->SetParameterValue("uiColor", PackColour(colour));
  return Voxadel::ShareMaterialLook(material);
}

// The texture is set before the material is shared, as in SolidLook: the instance that comes back
// may already serve other quads.
AutoPtr<Render::IMaterialResource> TexturedLook(const std::string& texture, bool transparency) {
  AutoPtr<Render::IMaterialResource> material =
      LoadGUIMaterial(RunningResources(), transparency ? kTextureAlphaEffect : kTextureEffect);
  material->GetParameters()->SetParameterText("bitmap", texture.c_str());
  return Voxadel::ShareMaterialLook(material);
}

}  // namespace Varnoth::Wexel
