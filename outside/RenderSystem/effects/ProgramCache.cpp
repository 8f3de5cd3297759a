/*
 * Builds GL programs from generated shader text on demand and keeps each under a key made from the
 * pass's states and the draw's choice. Get looks the key up first; on a miss it generates,
 * compiles and links, then records the uniform locations. The programs belong to the GL context
 * the cache was created in.
 */
#include "effects/ProgramCache.h"

#include <epoxy/gl.h>

#include "ErrorHandler.h"
#include "device/ContextGeneration.h"

namespace Varnoth::Render {
namespace {

unsigned Compile(GLenum kind, const std::string& source) {
  unsigned shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    Raise(Format("A generated shader does not compile: %s", log));
  }
  return shader;
}

unsigned Link(const CShaderSources& sources) {
  unsigned vertex = Compile(GL_VERTEX_SHADER, sources.vertex);
  unsigned fragment = Compile(GL_FRAGMENT_SHADER, sources.fragment);
  unsigned program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Only marks the shaders for deletion: GL keeps them while they are attached, so they go with
  // the program, whether or not linking succeeded.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    Raise(Format("A generated program does not link: %s", log));
  }
  return program;
}

}  // namespace

CProgramCache::CProgramCache() : m_context(CurrentContextGeneration()) {}

CProgramCache::~CProgramCache() {
  if (!IsContextCurrent(m_context)) return;  // went with its context
  for (auto& entry : m_programs) glDeleteProgram(entry.second.id);
}

const CProgram& CProgramCache::Get(const CPassState& state, const CProgramChoice& choice) {
  std::string key = state.ShaderKey(choice.alphaTest, choice.lit, choice.vertexColours) + choice.Key();
  auto found = m_programs.find(key);
  if (found != m_programs.end()) return found->second;
  CProgram program;
  program.id = Link(GenerateShaders(state, choice));
  // A uniform the linked program does not use gets location -1, which glUniform calls ignore.
  program.target = glGetUniformLocation(program.id, kUniformTarget);
  program.textureFactor = glGetUniformLocation(program.id, kUniformTextureFactor);
  program.alphaReference = glGetUniformLocation(program.id, kUniformAlphaReference);
  program.clip = glGetUniformLocation(program.id, kUniformClip);
  program.normalBasis = glGetUniformLocation(program.id, kUniformNormalBasis);
  // glUniform1i writes to the program in use, so it is bound first, and a miss leaves it bound.
  // Stage n's sampler reads texture unit n from then on.
  glUseProgram(program.id);
  for (int stage = 0; stage < kStageCount; ++stage) glUniform1i(glGetUniformLocation(program.id, kUniformTexture[stage]), stage);
  // Map entries do not move, so returned references survive later insertions.
  return m_programs.emplace(key, program).first->second;
}

}  // namespace Varnoth::Render
