#include "QuadRepresentation.h"

#include "Render/IMaterialResource.h"

namespace Varnoth::Voxadel {

// No effect until the grob file or a write names one: the look is the file's.
void CQuadRepresentation::AddOwnProperties(IGrob& grob) {
  m_shader = AddOwn(grob.AddProperty(Named("soShader0").c_str(), "Material of the quad", "", 256,
                                     eObjectKindMaterial, ePropertyModeDefault));
}

Render::IMaterialResource* CQuadRepresentation::GetMaterial(ULong index) {
  IGrob* grob = Grob();
  ICommon* material = grob != nullptr && index == 0 ? grob->GetConnectedObject(m_shader) : nullptr;
  return material != nullptr
             ? static_cast<Render::IMaterialResource*>(material->GetInterface(Render::IMaterialResource::iid))
             : nullptr;
}

}  // namespace Varnoth::Voxadel
