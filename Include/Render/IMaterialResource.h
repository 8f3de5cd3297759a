#pragma once
// A material: an effect file loaded through the material resource system. Every load hands its
// caller an instance of its own, with its own parameter values over the one shared effect.
//
// Looks. An instance's look is its effect plus the value each parameter has in it (set, or the
// file's default). Instances of one look draw alike, so users may share one instance per look
// (equal looks then batch as one material object). Such a user keys instances by GetLookKey and
// never changes an instance another user draws with: it takes a Clone and changes that.
#include "BaseObject.h"

namespace Varnoth::Render {

// A parameter's type as its effect file declares it.
enum class MaterialParameterType : Long { eTexture, eDword, eFloat, eFloat2, eFloat3, eFloat4, eBool, eInt };

// One parameter of a material's effect.
struct CMaterialParameterInfo {
  const char* name = "";  // as declared; held by the instance that listed it, for its lifetime
  MaterialParameterType type = MaterialParameterType::eDword;
  // The default the file gives; without one a parameter reads 0, false or no texture (drawn
  // white) until set. A texture never has one. Only the field of the type holds it:
  bool hasDefault = false;
  ULong dwordDefault = 0;        // dword, and int as its 32 bits (static_cast<Long> reads it)
  float floatDefault[4] = {};    // float in [0]; float2 to float4 in [0] to [n - 1]
  bool boolDefault = false;      // bool
};

class IMaterialParameters : public ICommon {
public:
  static constexpr Long iid = 51;

  // A dword or int parameter ("uiColor": packed 0xAARRGGBB; an int takes the 32 bits as signed);
  // a float or bool parameter takes the whole number (a bool: not 0). An unknown name, or a
  // texture, is an error that changes nothing.
  virtual void SetParameterValue(const char* name, ULong value) = 0;
  // A texture parameter takes a texture file name ("bitmap"); the texture loads through the
  // texture system (700), shared by name. An empty text clears it. An unknown name, another
  // type or a file that does not load is an error that changes nothing.
  virtual void SetParameterText(const char* name, const char* text) = 0;

  // The effect's parameters, in the order its file declares them (vector parameters too, which
  // have no setter yet).
  virtual ULong GetParameterCount() = 0;
  // False, and `info` untouched, for an index past the count.
  virtual bool GetParameterInfo(ULong index, CMaterialParameterInfo& info) = 0;

  // A float, a bool parameter. Another type or an unknown name is an error that changes nothing.
  virtual void SetParameterFloat(const char* name, float value) = 0;
  virtual void SetParameterBool(const char* name, bool value) = 0;

  // The value drawn with: the one set on this instance, else the default. Each reads its own
  // types only (GetParameterValue: dword and int, as 32 bits); another type or an unknown name is
  // an error.
  virtual ULong GetParameterValue(const char* name) = 0;
  virtual float GetParameterFloat(const char* name) = 0;
  virtual bool GetParameterBool(const char* name) = 0;
  // The texture's file name as it was set, or "" when none is; valid until the parameter changes.
  virtual const char* GetParameterText(const char* name) = 0;

protected:
  ~IMaterialParameters() = default;
};

class IMaterialResource : public ICommon {
public:
  static constexpr Long iid = 971680;

  // This instance's parameters.
  virtual IMaterialParameters* GetParameters() = 0;

  // A new instance over the same effect with this one's values and textures (the same texture
  // objects). Changing either afterwards leaves the other as it was.
  virtual AutoPtr<IMaterialResource> Clone() = 0;

  // A text equal for two instances exactly when they have one look: the effect's file name with
  // letters folded as resource names fold them, then every scalar parameter's value (set or
  // default) and every texture's file name (folded alike), in declaration order. Valid until the
  // next call on this instance or its release.
  virtual const char* GetLookKey() = 0;

protected:
  ~IMaterialResource() = default;
};

}  // namespace Varnoth::Render
