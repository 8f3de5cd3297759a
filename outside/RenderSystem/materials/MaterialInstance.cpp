#include "materials/MaterialInstance.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "textures/TextureSystem.h"

namespace Varnoth::Render {
namespace {

AutoPtr<Kelm::IResource> LoadTexture(const char* file) {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  auto* manager = static_cast<Kelm::IResourceManager*>(
      config->GetProperty("Kelm.resourceManager").GetInterface(Kelm::IResourceManager::iid));
  if (manager == nullptr) Raise("\"Kelm.resourceManager\" holds no resource manager");
  AutoPtr<Kelm::IResource> texture;
  manager->LoadResource(texture, file, CTextureSystem::implID);
  return texture;
}

}  // namespace

CMaterialInstance::CMaterialInstance(CMaterial* shared) : m_shared(shared) {}

CMaterialInstance::~CMaterialInstance() = default;

const CEffectParameter& CMaterialInstance::FindParameter(const char* name, bool texture) const {
  const CEffectParameter* parameter = m_shared->GetEffect().FindParameter(name != nullptr ? name : "");
  if (parameter == nullptr)
    Raise(Format("Material %s has no parameter \"%s\"", m_shared->GetResourceName(), name != nullptr ? name : ""));
  if ((parameter->type == ParameterType::eTexture) != texture)
    Raise(Format("Parameter \"%s\" of material %s %s", name, m_shared->GetResourceName(),
                 texture ? "is no texture" : "is a texture: it takes a file name"));
  return *parameter;
}

void CMaterialInstance::SetParameterValue(const char* name, ULong value) {
  m_numbers[FindParameter(name, false).name] = value;
}

void CMaterialInstance::SetParameterText(const char* name, const char* text) {
  const CEffectParameter& parameter = FindParameter(name, true);
  if (text == nullptr || *text == '\0') {
    m_textures.erase(parameter.name);
    return;
  }
  AutoPtr<Kelm::IResource> texture = LoadTexture(text);
  if (texture == nullptr) Raise(Format("Texture %s for parameter \"%s\" cannot be loaded", text, name));
  m_textures[parameter.name] = texture;
}

void CMaterialInstance::SetParameterTexture(const char* name, CTexture* texture) {
  m_textures[FindParameter(name, true).name] = AutoPtr<Kelm::IResource>(texture);
}

double CMaterialInstance::NumberOf(const std::string& parameter) const {
  if (auto set = m_numbers.find(parameter); set != m_numbers.end()) return set->second;
  const CEffectParameter* declared = m_shared->GetEffect().FindParameter(parameter);
  if (declared != nullptr && declared->hasDefault) return declared->defaultValue.number;
  return 0.0;
}

CTexture* CMaterialInstance::TextureOf(const std::string& parameter) const {
  auto set = m_textures.find(parameter);
  return set != m_textures.end() ? dynamic_cast<CTexture*>(set->second.Get()) : nullptr;
}

}  // namespace Varnoth::Render
