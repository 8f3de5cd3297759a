#pragma once
// GLSL for a pass's fixed-function states: pre-transformed or untransformed vertices, the vertex
// colour or, lit, the colour the three fixed lights give it, the texture stages and the alpha test.
#include <string>

#include "effects/PassState.h"

namespace Varnoth::Render {

struct CShaderSources {
  std::string vertex;
  std::string fragment;
};

// Uniforms of every generated program.
inline constexpr const char* kUniformTarget = "uTarget";        // vec2: the target's size in pixels
inline constexpr const char* kUniformTextureFactor = "uTFactor"; // vec4
inline constexpr const char* kUniformAlphaReference = "uAlphaRef";  // float, 0 to 255
inline constexpr const char* kUniformTexture[kStageCount] = {"uTexture0", "uTexture1"};
inline constexpr const char* kUniformClip = "uClip";            // mat4: world x view x projection
// Of lit programs: mat3, the inverse of world x view's basis, which takes normals into view space.
inline constexpr const char* kUniformNormalBasis = "uNormalBasis";

// What a draw adds to its pass's states to choose its program.
struct CProgramChoice {
  bool alphaTest = false;      // the pass's switch, resolved for the draw
  bool untransformed = false;  // positions go through uClip, not pixels
  bool sprites = false;        // points drawn as sprites: stages may read the place across them
  bool lit = false;            // the pass lights, and the vertices are untransformed and carry normals
  bool vertexColours = true;   // the pass's ColorVertex, resolved for the draw (read when lit)

  // Told apart in a program's key.
  std::string Key() const;
};

CShaderSources GenerateShaders(const CPassState& state, const CProgramChoice& choice);

}  // namespace Varnoth::Render
