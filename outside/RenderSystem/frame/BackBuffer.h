#pragma once
// Where every frame is drawn: a framebuffer object of the settings' size, whatever the window's
// drawable is, so that read-back and off-screen drawing see the same pixels as the screen.
#include "frame/FrameImage.h"

namespace Varnoth::Render {

class CBackBuffer {
public:
  CBackBuffer(int width, int height);
  ~CBackBuffer();
  CBackBuffer(const CBackBuffer&) = delete;
  CBackBuffer& operator=(const CBackBuffer&) = delete;

  void Resize(int width, int height);
  // Makes it the target of drawing and clearing.
  void Bind();
  // Copies it to the default framebuffer of the given size, scaled when the sizes differ.
  void BlitToScreen(int screenWidth, int screenHeight);
  CFrameImage Read();
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

private:
  void Allocate();
  void Release();

  int m_width;
  int m_height;
  unsigned m_framebuffer = 0;
  unsigned m_colour = 0;
  unsigned m_depthStencil = 0;
  unsigned m_context;
};

}  // namespace Varnoth::Render
