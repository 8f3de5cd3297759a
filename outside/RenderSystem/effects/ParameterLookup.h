#pragma once
// Where a pass finds the values it takes from parameters at a draw.
#include <string>

namespace Varnoth::Render {

class CTexture;

class CParameterLookup {
public:
  virtual ~CParameterLookup() = default;
  virtual double NumberOf(const std::string& parameter) const = 0;
  // Null: no texture, which reads as opaque white.
  virtual CTexture* TextureOf(const std::string& parameter) const = 0;
};

}  // namespace Varnoth::Render
