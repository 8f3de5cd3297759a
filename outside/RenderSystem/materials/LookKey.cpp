#include "materials/LookKey.h"

#include <cstdint>
#include <cstring>

#include "ErrorHandler.h"
#include "textures/Texture.h"

namespace Varnoth::Render {
namespace {

// ASCII capitals as small letters, as resource names compare.
std::string Folded(const std::string& name) {
  std::string folded = name;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// The texture system keeps one texture per folded name; a texture made in memory has no name of
// the system's, so only the object itself tells it apart.
std::string TextureText(CTexture* texture) {
  if (texture == nullptr) return "-";
  std::string name = Folded(texture->GetResourceName());
  if (texture->GetOwner() == nullptr) name += Format("@%p", static_cast<void*>(texture));
  return Format("%u:", static_cast<unsigned>(name.size())) + name;  // a length: any text may follow
}

std::string ValueText(const CEffectParameter& parameter, const CParameterLookup& values) {
  double number = values.NumberOf(parameter.name);
  switch (parameter.type) {
    case ParameterType::eDword:
    case ParameterType::eInt: return Format("%08X", static_cast<unsigned>(static_cast<std::uint32_t>(static_cast<Int64>(number))));
    case ParameterType::eFloat: {
      float value = static_cast<float>(number);
      std::uint32_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      return Format("%08X", static_cast<unsigned>(bits));
    }
    case ParameterType::eBool: return number != 0.0 ? "1" : "0";
    case ParameterType::eTexture: return TextureText(values.TextureOf(parameter.name));
    default: return {};  // vectors have no setter: the effect fixes them
  }
}

}  // namespace

std::string MakeLookKey(const std::string& effectFile, const CEffect& effect, const CParameterLookup& values) {
  std::string key = Folded(effectFile);
  for (const CEffectParameter& parameter : effect.parameters) key += "\n" + parameter.name + "=" + ValueText(parameter, values);
  return key;
}

}  // namespace Varnoth::Render
