/*
 * Puts a pass's state into GL in two steps. Apply sets what holds for the whole pass (blending,
 * depth, culling, textures and samplers) and remembers the pass, the lookup and the target size;
 * PrepareDraw then picks the program for each draw and fills its uniforms from them. So Apply must
 * come first, and the state and lookup it was given must live until the last PrepareDraw. Numbers
 * and flags go through Resolve, which takes either the fixed value or the parameter's current one.
 */
#include "effects/PassBinder.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>

#include "ClampedCast.h"
#include "device/ContextGeneration.h"
#include "textures/Texture.h"

namespace Varnoth::Render {
namespace {

// Indexed by the enumerator's value, so this table has to keep the order of CompareFunc.
GLenum Compare(CompareFunc func) {
  static const GLenum functions[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return functions[static_cast<int>(func)];
}

// GL has one minification setting for two choices: point within a level and linear between levels
// gives GL_NEAREST_MIPMAP_LINEAR. Without a mip filter only the base level is read.
GLenum MinFilter(const CStageState& stage) {
  bool linear = stage.minFilter == Filter::eLinear;
  switch (stage.mipFilter) {
    case Filter::eNone: return linear ? GL_LINEAR : GL_NEAREST;
    case Filter::ePoint: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case Filter::eLinear: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  }
  return GL_NEAREST;
}

GLenum Wrap(Address address) {
  switch (address) {
    case Address::eWrap: return GL_REPEAT;
    case Address::eMirror: return GL_MIRRORED_REPEAT;
    case Address::eClamp: return GL_CLAMP_TO_EDGE;
  }
  return GL_REPEAT;
}

// An empty parameter name marks a fixed value. A named parameter without a lookup counts as 0, and
// as false in the flag version below.
double Resolve(const CNumberSource& source, const CParameterLookup* values) {
  if (source.parameter.empty()) return source.value;
  return values != nullptr ? values->NumberOf(source.parameter) : 0.0;
}

bool Resolve(const CFlagSource& source, const CParameterLookup* values) {
  if (source.parameter.empty()) return source.value;
  return values != nullptr && values->NumberOf(source.parameter) != 0.0;
}

// A number from the file or a float parameter may lie outside a dword: it is clamped into one.
std::uint32_t PackedColour(double value) { return ClampedCast<std::uint32_t>(value); }

// GL refuses sizes below 1 (and a size that is not a number) and cuts large ones to what it draws.
float PointSize(double pixels) { return pixels >= 1.0 ? static_cast<float>(pixels) : 1.0f; }

}  // namespace

CPassBinder::CPassBinder() : m_context(CurrentContextGeneration()) {
  glGenSamplers(kStageCount, m_samplers);
  // One opaque white pixel, bound wherever a stage has no texture, so multiplying by it changes
  // nothing.
  CImageBGRA white{1, 1, {255, 255, 255, 255}};
  m_white = UploadTexture(white);
}

CPassBinder::~CPassBinder() {
  if (!IsContextCurrent(m_context)) return;  // went with its context
  glDeleteSamplers(kStageCount, m_samplers);
  glDeleteTextures(1, &m_white);
}

void CPassBinder::Apply(const CPassState& state, const CParameterLookup* values, int targetWidth, int targetHeight) {
  m_state = &state;
  m_values = values;
  m_targetWidth = targetWidth;
  m_targetHeight = targetHeight;
  ApplyFixedState(state, values);
  for (int i = 0; i < kStageCount; ++i) BindStage(i, state.stages[i], values);
}

void CPassBinder::PrepareDraw(bool untransformed, bool points, bool normals, const CDrawSpace& space) {
  const CPassState& state = *m_state;
  CProgramChoice choice{Resolve(state.alphaTest, m_values), untransformed, points && Resolve(state.pointSprite, m_values)};
  // Lighting needs untransformed vertices with normals; the normal basis further down is set only
  // for such a program.
  choice.lit = untransformed && normals && Resolve(state.lighting, m_values);
  choice.vertexColours = Resolve(state.colorVertex, m_values);
  const CProgram& program = m_programs.Get(state, choice);
  glUseProgram(program.id);
  glUniform2f(program.target, static_cast<float>(m_targetWidth), static_cast<float>(m_targetHeight));
  // The bytes are alpha, red, green, blue from the top: 0x80FF4000 gives red 1.0, green 0.25, blue
  // 0 and alpha 0.5, rounded.
  std::uint32_t factor = PackedColour(Resolve(state.textureFactor, m_values));
  glUniform4f(program.textureFactor, ((factor >> 16) & 0xFF) / 255.0f, ((factor >> 8) & 0xFF) / 255.0f, (factor & 0xFF) / 255.0f,
              (factor >> 24) / 255.0f);
  // Stays on the 0 to 255 scale, not divided like the colour above; 300 becomes 255.
  glUniform1f(program.alphaReference, static_cast<float>(std::clamp(Resolve(state.alphaReference, m_values), 0.0, 255.0)));
  if (untransformed) glUniformMatrix4fv(program.clip, 1, GL_FALSE, &space.GetClip().m[0][0]);
  if (choice.lit) glUniformMatrix3fv(program.normalBasis, 1, GL_FALSE, &space.GetNormalBasis().m[0][0]);
  if (points) glPointSize(PointSize(Resolve(state.pointSize, m_values)));
  SetPlace(untransformed, space);
}

// Pre-transformed vertices are pixels of the whole frame; untransformed ones fill the viewport.
void CPassBinder::SetPlace(bool untransformed, const CDrawSpace& space) {
  if (!untransformed) {
    glViewport(0, 0, m_targetWidth, m_targetHeight);
    // Set back to the full range, as an earlier untransformed draw may have left its viewport's
    // own.
    glDepthRange(0.0, 1.0);
    return;
  }
  CGLRect place = GLViewportOf(space.viewport, m_targetHeight);
  glViewport(place.x, place.y, place.width, place.height);
  glDepthRange(space.viewport.minZ, space.viewport.maxZ);
}

void CPassBinder::ApplyFixedState(const CPassState& state, const CParameterLookup* values) {
  // Every switch is set both ways, because GL keeps the state of the pass before.
  if (Resolve(state.blend, values)) {
    glEnable(GL_BLEND);
    glBlendFunc(state.sourceBlend, state.destinationBlend);
    glBlendEquation(state.blendOperation);
  } else {
    glDisable(GL_BLEND);
  }
  if (Resolve(state.depthTest, values)) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Compare(state.depthFunc));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // While the depth test is off GL writes no depth, whatever the mask. The mask also governs
  // glClear, so clearing depth later needs it on.
  glDepthMask(Resolve(state.depthWrite, values) ? GL_TRUE : GL_FALSE);
  // Faces clockwise on the screen are the front ones.
  glFrontFace(GL_CW);
  if (state.cull == CullMode::eNone) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    // With clockwise faces as the front, culling counter-clockwise ones means culling the back.
    glCullFace(state.cull == CullMode::eCounterClockwise ? GL_BACK : GL_FRONT);
  }
  static const GLenum fills[] = {GL_POINT, GL_LINE, GL_FILL};
  // The core profile takes only GL_FRONT_AND_BACK here. The table follows the order of the fill
  // enumerators.
  glPolygonMode(GL_FRONT_AND_BACK, fills[static_cast<int>(state.fill)]);
}

void CPassBinder::BindStage(int index, const CStageState& stage, const CParameterLookup* values) {
  CTexture* texture = nullptr;
  if (!stage.textureParameter.empty() && values != nullptr) texture = values->TextureOf(stage.textureParameter);
  glActiveTexture(GL_TEXTURE0 + index);
  glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->GetGLTexture() : m_white);
  // A sampler object overrides the texture's own filter and wrap settings, so one texture can be
  // sampled differently in two stages.
  unsigned sampler = m_samplers[index];
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilter(stage));
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, stage.magFilter == Filter::eLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, Wrap(stage.addressU));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, Wrap(stage.addressV));
  // Takes the plain unit number, unlike glActiveTexture, which counts from GL_TEXTURE0.
  glBindSampler(index, sampler);
}

}  // namespace Varnoth::Render
