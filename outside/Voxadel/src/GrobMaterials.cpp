// Material properties (kind 702): a sub-property per scalar effect parameter, "P.<param>", whose
// writes reach the material. While the grob loads they change its own instance and so choose its
// look; from Init on the grob draws with its look's shared instance, and a write first gives it a
// copy of its own.
#include "BaseGrobState.h"
#include "ErrorHandler.h"
#include "Voxadel/MaterialLooks.h"

namespace Varnoth::Voxadel {

namespace {

using Render::CMaterialParameterInfo;
using Render::IMaterialResource;
using Render::MaterialParameterType;

IMaterialResource* MaterialIn(const Property& property) {
  if (property.objectKind != eObjectKindMaterial || property.object == nullptr) return nullptr;
  return static_cast<IMaterialResource*>(property.object->GetInterface(IMaterialResource::iid));
}

// The sub-property's type for a parameter, none for the vector types.
PropertyType SubPropertyType(MaterialParameterType type) {
  switch (type) {
    case MaterialParameterType::eTexture: return ePropertyObject;
    case MaterialParameterType::eDword:
    case MaterialParameterType::eInt: return ePropertyLong;
    case MaterialParameterType::eFloat: return ePropertyFloat;
    case MaterialParameterType::eBool: return ePropertyBool;
    default: return ePropertyNone;
  }
}

PropertyValue ValueIn(Render::IMaterialParameters& parameters, const CMaterialParameterInfo& info) {
  switch (info.type) {
    case MaterialParameterType::eTexture: return std::string(parameters.GetParameterText(info.name));
    case MaterialParameterType::eFloat: return parameters.GetParameterFloat(info.name);
    case MaterialParameterType::eBool: return parameters.GetParameterBool(info.name);
    default: return static_cast<Long>(parameters.GetParameterValue(info.name));
  }
}

void SetIn(Render::IMaterialParameters& parameters, const char* name, const PropertyValue& value) {
  if (const auto* number = std::get_if<Long>(&value)) parameters.SetParameterValue(name, static_cast<ULong>(*number));
  else if (const auto* real = std::get_if<float>(&value)) parameters.SetParameterFloat(name, *real);
  else if (const auto* flag = std::get_if<bool>(&value)) parameters.SetParameterBool(name, *flag);
  else if (const auto* text = std::get_if<std::string>(&value)) parameters.SetParameterText(name, text->c_str());
}

}  // namespace

void CBaseGrob::AddMaterialParameters(ULong handle) {
  Property& owner = Existing(handle, "AddMaterialParameters");
  IMaterialResource* material = MaterialIn(owner);
  if (material == nullptr) return;
  const std::string prefix = owner.name + ".";
  Render::IMaterialParameters& parameters = *material->GetParameters();
  for (ULong i = 0; i < parameters.GetParameterCount(); ++i) {
    CMaterialParameterInfo info;
    parameters.GetParameterInfo(i, info);
    const PropertyType type = SubPropertyType(info.type);
    const std::string name = prefix + info.name;
    // A name the grob has already (as its file gave it) stays as it is.
    if (type == ePropertyNone || m_state->properties.FindByName(name.c_str()) != nullptr) continue;
    Property& sub = Adding(name.c_str(), type, "", ePropertyModeDefault);
    sub.value = ValueIn(parameters, info);
    if (type == ePropertyObject) sub.objectKind = eObjectKindTexture;
    sub.materialOf = handle;
    sub.parameter = info.name;
  }
}

void CBaseGrob::RemoveMaterialParameters(ULong handle) {
  std::vector<ULong> subs;
  for (std::size_t i = 0; i < m_state->properties.Size(); ++i) {
    if (m_state->properties.At(i).materialOf == handle) subs.push_back(m_state->properties.At(i).handle);
  }
  for (ULong sub : subs) {
    if (m_state->properties.Find(sub) != nullptr) RemoveProperty(sub);
  }
}

// The sub-property's value goes to the material. Raises, changing nothing, when the material
// refuses it (a texture that does not load).
void CBaseGrob::SetMaterialParameter(const Property& sub) {
  Property* owner = m_state->properties.Find(sub.materialOf);
  IMaterialResource* material = owner != nullptr ? MaterialIn(*owner) : nullptr;
  if (material == nullptr) return;
  // After Init the instance may be drawn by others: change a copy of it.
  AutoPtr<IMaterialResource> target = m_state->initialised ? material->Clone() : AutoPtr<IMaterialResource>(material);
  SetIn(*target->GetParameters(), sub.parameter.c_str(), sub.value);
  owner->object = AutoPtr<ICommon>(target.Get());
}

// Equal looks become one object as the grob starts to be drawn.
void CBaseGrob::ShareMaterialLooks() {
  for (std::size_t i = 0; i < m_state->properties.Size(); ++i) {
    Property& property = m_state->properties.At(i);
    if (IMaterialResource* material = MaterialIn(property)) {
      property.object = AutoPtr<ICommon>(ShareMaterialLook(material).Get());
    }
  }
}

}  // namespace Varnoth::Voxadel
