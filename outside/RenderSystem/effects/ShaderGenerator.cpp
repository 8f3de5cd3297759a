/*
 * Writes the GLSL of a pass as text, joining fixed pieces and generated lines. GenerateShaders
 * builds the fragment shader: the vertex or lit colour becomes `diffuse` and the first `current`,
 * each enabled stage replaces `current`, and the alpha test may discard the result. VertexShader
 * picks the matching vertex pieces. Both halves follow the same CProgramChoice, since their inputs
 * and outputs must agree by name.
 */
#include "effects/ShaderGenerator.h"

#include <sstream>

namespace Varnoth::Render {
namespace {

// GLSL wants #version first, so this piece opens every vertex shader. The locations, with 4 and 5
// for lit programs, are the attribute numbers the vertex arrays have to use.
const char kVertexInputs[] = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord0;
layout(location = 3) in vec2 aTexCoord1;
out vec4 vColor;
out vec2 vTexCoord0;
out vec2 vTexCoord1;
)";

// The position's w holds the reciprocal of the clip w. Multiplying by w lets GL's own division
// restore the place while varyings still interpolate in perspective; a w of 0 or less counts as 1.
// On a target 800 wide, x = -0.5 lands at -1 and x = 799.5 at 1. Depth 0 to 1 becomes -1 to 1. The
// piece leaves main open.
const char kPreTransformedMain[] = R"(uniform vec2 uTarget;
void main() {
  // x, y are pixels from the top left; the half pixel puts a coordinate of n - 0.5 on a pixel edge.
  float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
  vec2 ndc = vec2((aPosition.x + 0.5) / uTarget.x * 2.0 - 1.0, 1.0 - (aPosition.y + 0.5) / uTarget.y * 2.0);
  gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
)";

const char kUntransformedMain[] = R"(uniform mat4 uClip;
void main() {
  // The row-vector matrix went up as it is, so GLSL reads it transposed: M^T v is v M.
  vec4 clip = uClip * vec4(aPosition.xyz, 1.0);
  // Clip depth runs from 0 to w; GL's from -w to w.
  gl_Position = vec4(clip.xy, clip.z * 2.0 - clip.w, clip.w);
)";

// Closes main, so it has to come last.
const char kVertexOutputs[] = R"(  vColor = aColor;
  vTexCoord0 = aTexCoord0;
  vTexCoord1 = aTexCoord1;
}
)";

// What a lit program adds: the second colour and the normal, taken into view space. The normal
// basis went up as it is, so GLSL reads it transposed: n B^T read as a row is B n.
const char kLitVertexInputs[] = R"(layout(location = 4) in vec4 aColor1;
layout(location = 5) in vec3 aNormal;
uniform mat3 uNormalBasis;
out vec4 vColor1;
out vec3 vNormal;
)";

// Belongs inside main, ahead of kVertexOutputs.
const char kLitVertexOutputs[] = R"(  vColor1 = aColor1;
  vNormal = aNormal * uNormalBasis;
)";

// Declarations have to precede main, and the lit outputs its closing brace, which fixes the order
// of the pieces.
std::string VertexShader(const CProgramChoice& choice) {
  std::string shader = kVertexInputs;
  if (choice.lit) shader += kLitVertexInputs;
  shader += choice.untransformed ? kUntransformedMain : kPreTransformedMain;
  if (choice.lit) shader += kLitVertexOutputs;
  return shader + kVertexOutputs;
}

// The three fixed lights, in view space (x right, y up, z into the screen), so that they move with
// the camera: each the direction towards it and its colour. The material's own colours, the
// ambient light and the viewer, taken as far away towards -z, are fixed too.
const char kLighting[] = R"(const vec3 kLightDirection[3] = vec3[3](vec3(-1.0, 1.0, -2.0) / sqrt(6.0), vec3(2.0, -1.0, -2.0) / 3.0,
                                      vec3(0.0, 1.0, 2.0) / sqrt(5.0));
const vec3 kLightColour[3] = vec3[3](vec3(0.7), vec3(0.3), vec3(0.4));
const vec3 kAmbientLight = vec3(0.2);
const vec4 kMaterialDiffuse = vec4(1.0);
const vec4 kMaterialAmbient = vec4(1.0);
const vec4 kMaterialSpecular = vec4(0.2, 0.2, 0.2, 1.0);
const vec4 kMaterialEmissive = vec4(0.0, 0.0, 0.0, 1.0);
const float kSpecularPower = 24.0;
const vec3 kToViewer = vec3(0.0, 0.0, -1.0);
in vec4 vColor1;
in vec3 vNormal;
// Each channel clamped; the alpha is the diffuse colour's.
vec4 Lit(vec4 diffuse, vec4 ambient, vec4 specular, vec4 emissive) {
  float size = length(vNormal);
  vec3 n = size > 0.0 ? vNormal / size : vec3(0.0);
  vec3 colour = emissive.rgb + kAmbientLight * ambient.rgb;
  for (int i = 0; i < 3; ++i) {
    float facing = dot(n, kLightDirection[i]);
    if (facing <= 0.0) continue;
    colour += kLightColour[i] * facing * diffuse.rgb;
    vec3 halfway = normalize(kLightDirection[i] + kToViewer);
    colour += kLightColour[i] * pow(max(dot(n, halfway), 0.0), kSpecularPower) * specular.rgb;
  }
  return vec4(clamp(colour, 0.0, 1.0), diffuse.a);
}
)";

// The colour a lit material takes from `source`, or its own when the vertex colours are off.
std::string SourceOf(MaterialSource source, const char* own, const CProgramChoice& choice) {
  // Has to agree with ShaderKey, which writes the same letter for each source in this case;
  // otherwise one key would stand for two different texts.
  if (!choice.vertexColours) return own;
  switch (source) {
    case MaterialSource::eColor1: return "vColor";
    case MaterialSource::eColor2: return "vColor1";
    case MaterialSource::eMaterial: break;
  }
  return own;
}

// The order follows Lit's parameters. With the default sources and vertex colours on, the result
// is Lit(vColor, kMaterialAmbient, kMaterialSpecular, kMaterialEmissive).
std::string LitDiffuse(const CPassState& state, const CProgramChoice& choice) {
  return "Lit(" + SourceOf(state.diffuseSource, "kMaterialDiffuse", choice) + ", " +
         SourceOf(state.ambientSource, "kMaterialAmbient", choice) + ", " +
         SourceOf(state.specularSource, "kMaterialSpecular", choice) + ", " +
         SourceOf(state.emissiveSource, "kMaterialEmissive", choice) + ")";
}

// The coordinates stage `index` reads its texture at.
std::string TexCoordsOf(const CStageState& stage, int index, const CProgramChoice& choice) {
  switch (stage.texCoords) {
    case TexCoordSource::eSet0: return "vTexCoord0";
    case TexCoordSource::eSet1: return "vTexCoord1";
    case TexCoordSource::ePointSprite:
      // gl_PointCoord has a meaning only for points, so other draws fall back to the stage's own
      // set.
      if (choice.sprites) return "gl_PointCoord";
      break;
    case TexCoordSource::eOwnSet: break;
  }
  return "vTexCoord" + std::to_string(index);
}

// These are the names of variables in the fragment main and of one uniform. In stage 0 `current`
// still equals `diffuse`; later it holds the previous stage's result.
std::string Argument(StageArg arg, int stage) {
  switch (arg) {
    case StageArg::eDiffuse: return "diffuse";
    case StageArg::eCurrent: return "current";
    case StageArg::eTexture: return "texel" + std::to_string(stage);
    case StageArg::eTFactor: return "uTFactor";
  }
  return "current";
}

// The operation on two arguments, on the components `part` (".rgb" or ".a").
std::string Operation(StageOp op, const std::string& a, const std::string& b, const std::string& part) {
  // With ".rgb" the expression is a vec3 and with ".a" a float; clamp and the operators take both,
  // so one text serves either part.
  std::string x = a + part;
  std::string y = b + part;
  switch (op) {
    // WriteStage is not called for a disabled colour operation and handles a disabled alpha
    // operation itself, so this case does not arise from there.
    case StageOp::eDisable:
    case StageOp::eSelectArg1: return x;
    case StageOp::eSelectArg2: return y;
    // A product of values from 0 to 1 stays in that range, so no clamp is needed.
    case StageOp::eModulate: return x + " * " + y;
    case StageOp::eModulate2x: return "clamp(" + x + " * " + y + " * 2.0, 0.0, 1.0)";
    // For example, 0.5 times 0.8 times 4 is 1.6, clamped to 1.
    case StageOp::eModulate4x: return "clamp(" + x + " * " + y + " * 4.0, 0.0, 1.0)";
    case StageOp::eAdd: return "clamp(" + x + " + " + y + ", 0.0, 1.0)";
    // The offset lets the second argument darken as well as brighten: 0.7 with 0.6 gives 0.8, and
    // 0.7 with 0.2 gives 0.4.
    case StageOp::eAddSigned: return "clamp(" + x + " + " + y + " - 0.5, 0.0, 1.0)";
    case StageOp::eSubtract: return "clamp(" + x + " - " + y + ", 0.0, 1.0)";
  }
  return x;
}

// The condition under which a fragment stays; GenerateShaders negates it for the discard. Both
// sides run from 0 to 255.
const char* Comparison(CompareFunc func) {
  switch (func) {
    case CompareFunc::eNever: return "false";
    case CompareFunc::eLess: return "alpha < uAlphaRef";
    case CompareFunc::eEqual: return "alpha == uAlphaRef";
    case CompareFunc::eLessEqual: return "alpha <= uAlphaRef";
    case CompareFunc::eGreater: return "alpha > uAlphaRef";
    case CompareFunc::eNotEqual: return "alpha != uAlphaRef";
    case CompareFunc::eGreaterEqual: return "alpha >= uAlphaRef";
    case CompareFunc::eAlways: return "true";
  }
  return "true";
}

// Colour and alpha are computed in one assignment, so both read the previous stage's `current`.
// The default stage 0 gives vec4(texel0.rgb * current.rgb, texel0.a).
void WriteStage(std::ostringstream& out, const CStageState& stage, int index, const CProgramChoice& choice) {
  out << "  texel" << index << " = texture(uTexture" << index << ", " << TexCoordsOf(stage, index, choice) << ");\n";
  std::string colour = Operation(stage.colorOp, Argument(stage.colorArg1, index), Argument(stage.colorArg2, index), ".rgb");
  // A disabled alpha operation passes the incoming alpha on, where Operation would return the
  // first argument.
  std::string alpha = stage.alphaOp == StageOp::eDisable
                          ? "current.a"
                          : Operation(stage.alphaOp, Argument(stage.alphaArg1, index), Argument(stage.alphaArg2, index), ".a");
  out << "  current = vec4(" << colour << ", " << alpha << ");\n";
}

}  // namespace

// One letter at a fixed place per switch: an alpha-tested, untransformed, lit draw gives "tu-l".
// vertexColours is absent because ShaderKey already folds it into the source letters.
std::string CProgramChoice::Key() const {
  return std::string(alphaTest ? "t" : "-") + (untransformed ? "u" : "p") + (sprites ? "s" : "-") + (lit ? "l" : "-");
}

// Whatever this reads from the state or the choice must also show in the program's key, as the
// cache calls it only for a key it has not seen.
CShaderSources GenerateShaders(const CPassState& state, const CProgramChoice& choice) {
  std::ostringstream fragment;
  fragment << "#version 330 core\n"
              "in vec4 vColor;\nin vec2 vTexCoord0;\nin vec2 vTexCoord1;\n"
              "uniform sampler2D uTexture0;\nuniform sampler2D uTexture1;\n"
              "uniform vec4 uTFactor;\nuniform float uAlphaRef;\n"
              "out vec4 fragColor;\n";
  // Lit and its inputs have to be declared before main calls it.
  if (choice.lit) fragment << kLighting;
  // Stages read the lit colour as their diffuse one.
  fragment << "void main() {\n"
           << "  vec4 diffuse = " << (choice.lit ? LitDiffuse(state, choice) : "vColor") << ";\n"
           << "  vec4 current = diffuse;\n  vec4 texel0;\n  vec4 texel1;\n";
  // A disabled stage ends the chain.
  for (int i = 0; i < kStageCount && state.stages[i].colorOp != StageOp::eDisable; ++i) WriteStage(fragment, state.stages[i], i, choice);
  // An alpha of 0.5 becomes floor(127.5 + 0.5) = 128. Rounding to whole numbers is what makes
  // Equal and NotEqual usable against a whole reference.
  if (choice.alphaTest) {
    // The test compares 8-bit alphas, as the reference is given.
    fragment << "  float alpha = floor(current.a * 255.0 + 0.5);\n"
             << "  if (!(" << Comparison(state.alphaFunc) << ")) discard;\n";
  }
  // With stage 0 disabled, this is still the plain diffuse colour.
  fragment << "  fragColor = current;\n}\n";
  return {VertexShader(choice), fragment.str()};
}

}  // namespace Varnoth::Render
