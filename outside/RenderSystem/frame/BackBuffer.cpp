/*
 * Owns a framebuffer object with one colour and one depth-stencil renderbuffer. A frame is drawn
 * after Bind, then copied to the window by BlitToScreen or to memory by Read. The constructor and
 * Resize both build the GL objects through Allocate, and Release frees them only while the context
 * they were made in is current. These calls change GL's framebuffer bindings, so the order of
 * calls matters to whatever draws next.
 */
#include "frame/BackBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "ErrorHandler.h"
#include "device/ContextGeneration.h"

namespace Varnoth::Render {

// A size of 0 or less becomes 1, so 0 x 600 is made as 1 x 600: an attachment without area would
// leave the framebuffer incomplete and make Allocate raise.
CBackBuffer::CBackBuffer(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_context(CurrentContextGeneration()) {
  Allocate();
}

CBackBuffer::~CBackBuffer() { Release(); }

// The old objects go before Allocate overwrites their names. The picture is not carried over, and
// the new framebuffer is left bound.
void CBackBuffer::Resize(int width, int height) {
  Release();
  m_width = std::max(width, 1);
  m_height = std::max(height, 1);
  Allocate();
}

void CBackBuffer::Allocate() {
  glGenRenderbuffers(1, &m_colour);
  glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
  glGenRenderbuffers(1, &m_depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
  glGenFramebuffers(1, &m_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
  // One renderbuffer serves both depth and stencil, matching its packed 24 + 8 bit format.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Raise(Format("The back buffer of %d x %d pixels cannot be made", m_width, m_height));
}

void CBackBuffer::Release() {
  // In another context the same numbers may name unrelated objects, which deleting would destroy.
  if (!IsContextCurrent(m_context)) return;  // went with its context
  glDeleteFramebuffers(1, &m_framebuffer);
  glDeleteRenderbuffers(1, &m_colour);
  glDeleteRenderbuffers(1, &m_depthStencil);
  m_framebuffer = m_colour = m_depthStencil = 0;
}

void CBackBuffer::Bind() { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }

void CBackBuffer::BlitToScreen(int screenWidth, int screenHeight) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor test cuts blits too, so a rectangle left from drawing would let only part of the
  // frame through. It stays off afterwards.
  glDisable(GL_SCISSOR_TEST);
  bool sameSize = screenWidth == m_width && screenHeight == m_height;
  // Linear filtering is allowed because only colour is copied; GL refuses it for depth or stencil.
  glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  // Puts both the read and the draw binding back, so that later drawing does not land in the
  // window.
  Bind();
}

CFrameImage CBackBuffer::Read() {
  CFrameImage image;
  image.width = m_width;
  image.height = m_height;
  image.rgba.resize(static_cast<std::size_t>(m_width) * m_height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
  // Rows must be packed tightly to fit the buffer: with an alignment of 8, a row of 3 pixels would
  // take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows run bottom-up; the frame's top row comes first.
  std::size_t row = static_cast<std::size_t>(m_width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows in pairs up to the middle: with a height of 5, rows 0 and 4, then 1 and 3, while
  // row 2 stays.
  for (int y = 0; y < m_height / 2; ++y) {
    std::uint8_t* top = &image.rgba[y * row];
    std::uint8_t* bottom = &image.rgba[(m_height - 1 - y) * row];
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  return image;
}

}  // namespace Varnoth::Render
