/*
 * Keeps one user's parameter values on top of a material shared with others. Setters and typed
 * getters first go through Parameter, which loads the shared effect if need be and checks name and
 * type. Numbers of all scalar types are stored as doubles in one map, textures in another; a
 * parameter without an entry falls back to the effect's default. The look key is built from the
 * same lookups, NumberOf and TextureOf.
 */
#include "materials/MaterialInstance.h"

#include "ErrorHandler.h"
#include "effects/EffectParser.h"
#include "materials/LookKey.h"
#include "materials/ParameterListing.h"
#include "textures/SharedTexture.h"

namespace Varnoth::Render {
namespace {

constexpr std::initializer_list<ParameterType> kWholeTypes = {ParameterType::eDword, ParameterType::eInt};
constexpr std::initializer_list<ParameterType> kScalarTypes = {ParameterType::eDword, ParameterType::eInt, ParameterType::eFloat,
                                                               ParameterType::eBool};

// "a dword, int, float or bool"
std::string TypeList(std::initializer_list<ParameterType> types) {
  std::string list;
  std::size_t index = 0;
  for (ParameterType type : types) {
    // A single type gives just "a float"; from the second on, the last is joined by " or " and
    // those before it by commas.
    list += index == 0 ? "a " : index + 1 == types.size() ? " or " : ", ";
    list += ParameterTypeName(type);
    ++index;
  }
  return list;
}

// A whole number as the parameter's type keeps it.
double FromWhole(ParameterType type, ULong value) {
  // For an int the bits are read as signed, so 0xFFFFFFFF is kept as -1. A float is rounded to
  // float precision, so 16777217 becomes 16777216. A double holds each result exactly.
  switch (type) {
    case ParameterType::eInt: return static_cast<Long>(value);
    case ParameterType::eFloat: return static_cast<float>(value);
    case ParameterType::eBool: return value != 0 ? 1.0 : 0.0;
    default: return value;
  }
}

}  // namespace

CMaterialInstance::CMaterialInstance(CMaterial* shared) : m_shared(shared) {}

CMaterialInstance::~CMaterialInstance() = default;

// Loads the shared material at first need, so an instance can be made before its file is read. A
// load that fails raises here, and callers never see an empty effect.
const CEffect& CMaterialInstance::Effect() const {
  if (!m_shared->IsLoaded()) m_shared->Load();
  if (!m_shared->IsLoaded()) Raise(Format("Material %s cannot be loaded", m_shared->GetResourceName()));
  return m_shared->GetEffect();
}

// A null name is looked up as an empty one. Both an unknown name and a type outside `accepted`
// raise, so callers use the result unchecked.
const CEffectParameter& CMaterialInstance::Parameter(const char* name, std::initializer_list<ParameterType> accepted) const {
  const char* wanted = name != nullptr ? name : "";
  const CEffectParameter* parameter = Effect().FindParameter(wanted);
  if (parameter == nullptr) Raise(Format("Material %s has no parameter \"%s\"", m_shared->GetResourceName(), wanted));
  for (ParameterType type : accepted)
    if (parameter->type == type) return *parameter;
  Raise(Format("Parameter \"%s\" of material %s is a %s, not %s", wanted, m_shared->GetResourceName(),
               ParameterTypeName(parameter->type), TypeList(accepted).c_str()));
}

void CMaterialInstance::SetParameterValue(const char* name, ULong value) {
  const CEffectParameter& parameter = Parameter(name, kScalarTypes);
  // Stored under the name the effect declares, which is the one NumberOf is later asked for.
  m_numbers[parameter.name] = FromWhole(parameter.type, value);
}

void CMaterialInstance::SetParameterFloat(const char* name, float value) {
  m_numbers[Parameter(name, {ParameterType::eFloat}).name] = value;
}

void CMaterialInstance::SetParameterBool(const char* name, bool value) {
  m_numbers[Parameter(name, {ParameterType::eBool}).name] = value ? 1.0 : 0.0;
}

void CMaterialInstance::SetParameterText(const char* name, const char* text) {
  const CEffectParameter& parameter = Parameter(name, {ParameterType::eTexture});
  // Null or empty text takes the setting away, after which GetParameterText answers "" and
  // TextureOf null.
  if (text == nullptr || *text == '\0') {
    m_textures.erase(parameter.name);
    return;
  }
  // Loaded before the map is touched, so a texture that cannot be loaded leaves the earlier
  // setting as it was.
  AutoPtr<Kelm::IResource> texture = LoadSharedTexture(text);
  if (texture == nullptr) Raise(Format("Texture %s for parameter \"%s\" cannot be loaded", text, name));
  m_textures[parameter.name] = {text, texture};
}

// `texture` must not be null, as its name is read at once; SetParameterText with empty text is the
// way to clear a texture. The entry holds a reference to the texture.
void CMaterialInstance::SetParameterTexture(const char* name, CTexture* texture) {
  m_textures[Parameter(name, {ParameterType::eTexture}).name] = {texture->GetResourceName(), AutoPtr<Kelm::IResource>(texture)};
}

ULong CMaterialInstance::GetParameterValue(const char* name) {
  // Goes through a signed 64-bit integer because converting a negative double straight to an
  // unsigned type is undefined: an int kept as -1.0 comes back as 0xFFFFFFFF.
  return static_cast<ULong>(static_cast<Int64>(NumberOf(Parameter(name, kWholeTypes).name)));
}

float CMaterialInstance::GetParameterFloat(const char* name) {
  return static_cast<float>(NumberOf(Parameter(name, {ParameterType::eFloat}).name));
}

bool CMaterialInstance::GetParameterBool(const char* name) {
  return NumberOf(Parameter(name, {ParameterType::eBool}).name) != 0.0;
}

// The text belongs to the map entry, so the pointer holds only until this parameter is set or
// cleared again.
const char* CMaterialInstance::GetParameterText(const char* name) {
  auto set = m_textures.find(Parameter(name, {ParameterType::eTexture}).name);
  return set != m_textures.end() ? set->second.file.c_str() : "";
}

void CMaterialInstance::MakeListing() {
  if (m_listed) return;
  const CEffect& effect = Effect();
  // A growing vector moves its strings, and a short string may keep its characters inside itself,
  // so a pointer taken during this loop could be left dangling.
  for (const CEffectParameter& parameter : effect.parameters) m_listedNames.push_back(parameter.name);
  // The names are all in place before the listing points at them.
  for (std::size_t i = 0; i < effect.parameters.size(); ++i)
    m_listing.push_back(DescribeParameter(effect.parameters[i], m_listedNames[i].c_str()));
  m_listed = true;
}

ULong CMaterialInstance::GetParameterCount() {
  MakeListing();
  return static_cast<ULong>(m_listing.size());
}

// Indices run from 0 to the count less one; past that, `info` is left as it was.
bool CMaterialInstance::GetParameterInfo(ULong index, CMaterialParameterInfo& info) {
  MakeListing();
  if (index >= m_listing.size()) return false;
  info = m_listing[index];
  return true;
}

// The copy shares the material and the textures but has its own maps, so setting a parameter on
// one instance does not change the other. The listing and look key are not copied, since the copy
// makes them when asked.
AutoPtr<IMaterialResource> CMaterialInstance::Clone() {
  auto* copy = new CMaterialInstance(m_shared.Get());
  // Has to take its reference before the Release below, which would otherwise drop the last one
  // and destroy the copy.
  AutoPtr<IMaterialResource> held(copy);
  copy->Release();  // the creation's own reference
  copy->m_numbers = m_numbers;
  copy->m_textures = m_textures;
  return held;
}

// Built afresh at each call, so it follows the latest values; the pointer from an earlier call
// must not be used after the next one.
const char* CMaterialInstance::GetLookKey() {
  m_lookKey = MakeLookKey(m_shared->GetResourceName(), Effect(), *this);
  return m_lookKey.c_str();
}

// A value set here wins over the effect's default, and 0 stands in when there is neither. The
// effect is read without loading it, so callers go through Effect or Parameter first.
double CMaterialInstance::NumberOf(const std::string& parameter) const {
  if (auto set = m_numbers.find(parameter); set != m_numbers.end()) return set->second;
  const CEffectParameter* declared = m_shared->GetEffect().FindParameter(parameter);
  if (declared != nullptr && declared->hasDefault) return declared->defaultValue.number;
  return 0.0;
}

CTexture* CMaterialInstance::TextureOf(const std::string& parameter) const {
  auto set = m_textures.find(parameter);
  // Also null when the resource held is not a CTexture.
  return set != m_textures.end() ? dynamic_cast<CTexture*>(set->second.texture.Get()) : nullptr;
}

}  // namespace Varnoth::Render
