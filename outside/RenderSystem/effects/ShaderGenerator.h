#pragma once
// GLSL for a pass's fixed-function states: pre-transformed vertices, the vertex colour, the
// texture stages and the alpha test.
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

// `alphaTestOn`: whether this draw tests alpha (the pass's switch, resolved).
CShaderSources GenerateShaders(const CPassState& state, bool alphaTestOn);

}  // namespace Varnoth::Render
