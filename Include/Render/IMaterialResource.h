#pragma once
// A material: an effect file loaded through the material resource system. Every load hands its
// caller an instance of its own, with its own parameter values over the one shared effect.
#include "BaseObject.h"

namespace Varnoth::Render {

class IMaterialParameters : public ICommon {
public:
  static constexpr Long iid = 51;

  // A 32-bit parameter ("uiColor": packed 0xAARRGGBB). An unknown name is an error.
  virtual void SetParameterValue(const char* name, ULong value) = 0;
  // A texture parameter takes a texture file name ("bitmap"); the texture loads through the
  // texture system. An unknown name is an error.
  virtual void SetParameterText(const char* name, const char* text) = 0;

protected:
  ~IMaterialParameters() = default;
};

class IMaterialResource : public ICommon {
public:
  static constexpr Long iid = 971680;

  // This instance's parameters.
  virtual IMaterialParameters* GetParameters() = 0;

protected:
  ~IMaterialResource() = default;
};

}  // namespace Varnoth::Render
