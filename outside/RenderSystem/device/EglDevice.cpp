/*
 * Makes an off-screen OpenGL 3.3 core context on Mesa's surfaceless EGL platform and hands it over
 * already current. Each step that fails fills `why` and returns null, after undoing what this call
 * had made. The device owns its context but not the display, which later devices share.
 */
#include <epoxy/egl.h>

#include "device/GLDevice.h"

namespace Varnoth::Render {
namespace {

// A surfaceless context: frames live in the back buffer's framebuffer object only.
class CEglDevice : public CGLDevice {
public:
  CEglDevice(EGLDisplay display, EGLContext context) : m_display(display), m_context(context) {}
  ~CEglDevice() override {
    // Unbinds only its own context; another device's may be current by now and has to stay so.
    if (IsCurrent()) eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
  }
  void Swap() override {}
  void GetDrawableSize(int& width, int& height) override { width = height = 0; }
  bool IsOnScreen() const override { return false; }
  void SizeWindow(int, int, bool) override {}
  bool IsCurrent() const override { return eglGetCurrentContext() == m_context; }

private:
  EGLDisplay m_display;
  EGLContext m_context;
};

// eglGetError also clears the error, so this must run before any other EGL call, clean-up
// included.
std::string EglFailure(const char* step) {
  char text[96];
  snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", step, static_cast<unsigned>(eglGetError()));
  return text;
}

}  // namespace

std::unique_ptr<CGLDevice> CreateEglDevice(std::string& why) {
  // The display is initialised once per process and kept: terminating it under a live context of
  // another device would pull that context away.
  static EGLDisplay display = EGL_NO_DISPLAY;
  if (display == EGL_NO_DISPLAY) {
    EGLDisplay candidate = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, &major, &minor)) {
      why = EglFailure("eglInitialize (surfaceless)");
      return nullptr;
    }
    // Stored only after success, so a failed start is tried again on the next call.
    display = candidate;
  }
  // EGL starts out bound to OpenGL ES; eglCreateContext makes a context of whichever API is bound.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    why = EglFailure("eglBindAPI");
    return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    why = EglFailure("eglCreateContext (OpenGL 3.3 core)");
    return nullptr;
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    why = EglFailure("eglMakeCurrent");
    eglDestroyContext(display, context);
    return nullptr;
  }
  return std::make_unique<CEglDevice>(display, context);
}

}  // namespace Varnoth::Render
