#pragma once
// The states of one pass, resolved from its assignments: what the GL state and the generated
// program of its draws follow. Values the effect takes from a parameter are looked up at each draw.
#include <string>

#include "effects/Effect.h"

namespace Varnoth::Render {

enum class StageOp { eDisable, eSelectArg1, eSelectArg2, eModulate, eModulate2x, eModulate4x, eAdd, eAddSigned, eSubtract };
enum class StageArg { eDiffuse, eCurrent, eTexture, eTFactor };
enum class CompareFunc { eNever, eLess, eEqual, eLessEqual, eGreater, eNotEqual, eGreaterEqual, eAlways };
enum class CullMode { eNone, eClockwise, eCounterClockwise };
enum class FillMode { ePoint, eWireframe, eSolid };
enum class Filter { eNone, ePoint, eLinear };
enum class Address { eWrap, eMirror, eClamp };
// Where a lit vertex takes one of its material's colours from: the fixed material, the vertex's
// colour channel 0 or its channel 1.
enum class MaterialSource { eMaterial, eColor1, eColor2 };

// Where a stage's texture coordinates come from: the set of its own number, set 0 or 1 of the
// vertex, or, in a point-sprite draw, the place across the sprite.
enum class TexCoordSource { eOwnSet, eSet0, eSet1, ePointSprite };

constexpr int kStageCount = 2;

// A number given in the file, or the name of the parameter that holds it.
struct CNumberSource {
  double value = 0.0;
  std::string parameter;
};

// A switch given in the file, or the name of the bool parameter that holds it.
struct CFlagSource {
  bool value = false;
  std::string parameter;
};

struct CStageState {
  StageOp colorOp = StageOp::eDisable;
  StageArg colorArg1 = StageArg::eTexture;
  StageArg colorArg2 = StageArg::eCurrent;
  StageOp alphaOp = StageOp::eDisable;
  StageArg alphaArg1 = StageArg::eTexture;
  StageArg alphaArg2 = StageArg::eCurrent;
  std::string textureParameter;  // empty: no texture, which reads as opaque white
  Filter minFilter = Filter::ePoint;
  Filter magFilter = Filter::ePoint;
  Filter mipFilter = Filter::eNone;
  Address addressU = Address::eWrap;
  Address addressV = Address::eWrap;
  TexCoordSource texCoords = TexCoordSource::eOwnSet;

  bool UsesTexture() const;
};

struct CPassState {
  CPassState();

  CFlagSource blend;
  unsigned sourceBlend;
  unsigned destinationBlend;
  unsigned blendOperation;
  CFlagSource alphaTest;
  CompareFunc alphaFunc = CompareFunc::eAlways;
  CNumberSource alphaReference;  // 0 to 255
  CFlagSource depthTest{true, {}};
  CFlagSource depthWrite{true, {}};
  CompareFunc depthFunc = CompareFunc::eLessEqual;
  CullMode cull = CullMode::eCounterClockwise;
  FillMode fill = FillMode::eSolid;
  CNumberSource textureFactor;  // packed 0xAARRGGBB
  CFlagSource pointSprite;       // points draw as squares whose stages may read the place across them
  CNumberSource pointSize;       // in pixels, for every point list
  CStageState stages[kStageCount];
  // Lighting by the three fixed lights, for untransformed vertices that carry normals; off unless
  // the pass asks for it, so that a pass that does not name it draws its vertex colours as they are.
  CFlagSource lighting;
  // Whether the sources below may name the vertex colours; off, every colour is the material's.
  CFlagSource colorVertex{true, {}};
  MaterialSource diffuseSource = MaterialSource::eColor1;
  MaterialSource ambientSource = MaterialSource::eMaterial;
  MaterialSource specularSource = MaterialSource::eMaterial;
  MaterialSource emissiveSource = MaterialSource::eMaterial;

  // What the generated program depends on, the alpha test being on or off for the draw (it may
  // come from a parameter), and, when the draw is lit, where its colours come from; equal keys
  // share one program.
  std::string ShaderKey(bool alphaTestOn, bool lit = false, bool vertexColours = true) const;
};

// Resolves a pass; an unknown state or value is an error naming the effect file and the line.
CPassState ResolvePass(const CEffect& effect, const CEffectPass& pass);

}  // namespace Varnoth::Render
