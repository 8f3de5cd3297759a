#pragma once
// What the benchmarks' bare GL loops share, beside the engine they are compared with: an
// off-screen context (EGL) drawing into a framebuffer object of its own, a program linked from two
// sources, and the indices of quads given as four vertices each. Header only.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "device/GLDevice.h"

namespace Varnoth::Render::BareGL {

// The context and its framebuffer, bound with a viewport over all of it while this lives; with a
// depth buffer as the render system's back buffer has, when asked.
class CFramebuffer {
public:
  CFramebuffer(int width, int height, bool depth = false) : m_device(CreateEglDevice(m_why)) {
    if (m_device == nullptr) return;
    glGenRenderbuffers(1, &m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    if (depth) {
      glGenRenderbuffers(1, &m_depth);
      glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    }
    glViewport(0, 0, width, height);
  }
  ~CFramebuffer() {
    if (m_device == nullptr) return;
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_colour);
    if (m_depth != 0) glDeleteRenderbuffers(1, &m_depth);
  }
  CFramebuffer(const CFramebuffer&) = delete;
  CFramebuffer& operator=(const CFramebuffer&) = delete;

  // False when no context could be made; Why then says what failed.
  bool Ready() const { return m_device != nullptr; }
  const std::string& Why() const { return m_why; }

private:
  std::string m_why;
  std::unique_ptr<CGLDevice> m_device;
  GLuint m_framebuffer = 0;
  GLuint m_colour = 0;
  GLuint m_depth = 0;
};

inline GLuint LinkProgram(const char* vertexText, const char* fragmentText) {
  GLuint program = glCreateProgram();
  for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vertexText}, {GL_FRAGMENT_SHADER, fragmentText}}) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  return program;
}

// Two triangles (0, 1, 2) and (0, 2, 3) for each quad's four vertices.
inline std::vector<std::uint16_t> QuadIndices(int quads) {
  std::vector<std::uint16_t> indices;
  for (int q = 0; q < quads; ++q) {
    const auto n = static_cast<std::uint16_t>(q * 4);
    indices.insert(indices.end(), {n, static_cast<std::uint16_t>(n + 1), static_cast<std::uint16_t>(n + 2), n,
                                   static_cast<std::uint16_t>(n + 2), static_cast<std::uint16_t>(n + 3)});
  }
  return indices;
}

}  // namespace Varnoth::Render::BareGL
