#include "materials/ParameterListing.h"

#include <algorithm>

namespace Varnoth::Render {

// The parser took only defaults of the parameter's type and range, so the conversions are exact.
CMaterialParameterInfo DescribeParameter(const CEffectParameter& parameter, const char* name) {
  CMaterialParameterInfo info;
  info.name = name;
  info.type = parameter.type;
  info.hasDefault = parameter.hasDefault;
  if (!parameter.hasDefault) return info;
  const CEffectValue& value = parameter.defaultValue;
  switch (parameter.type) {
    case ParameterType::eDword: info.dwordDefault = static_cast<ULong>(value.number); break;
    case ParameterType::eInt: info.dwordDefault = static_cast<ULong>(static_cast<Long>(value.number)); break;
    case ParameterType::eFloat: info.floatDefault[0] = static_cast<float>(value.number); break;
    case ParameterType::eBool: info.boolDefault = value.number != 0; break;
    case ParameterType::eFloat2:
    case ParameterType::eFloat3:
    case ParameterType::eFloat4:
      for (std::size_t i = 0; i < std::min<std::size_t>(value.vector.size(), 4); ++i)
        info.floatDefault[i] = static_cast<float>(value.vector[i]);
      break;
    case ParameterType::eTexture: break;
  }
  return info;
}

}  // namespace Varnoth::Render
