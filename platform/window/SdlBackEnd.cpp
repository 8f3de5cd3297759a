// Windows on the desktop through SDL, made ready for an OpenGL 3.3 core context.
#include <SDL2/SDL.h>

#include <array>
#include <cstdio>

#include "Platform/Clock.h"
#include "Platform/CodePage.h"
#include "TextConversion.h"
#include "WindowBackEnd.h"

namespace Varnoth::Platform::Detail {

namespace {

// More than this many events in one pump wait for the next one.
constexpr int kMaxEventsPerPump = 10000;

// Set before each window: whoever used SDL's GL attributes in between may have changed them.
void RequestGlCoreContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

Uint32 WindowFlags(const WindowRecord& window) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if ((window.style & WS_POPUP) != 0) flags |= SDL_WINDOW_BORDERLESS;
  if ((window.style & WS_THICKFRAME) != 0) flags |= SDL_WINDOW_RESIZABLE;
  return flags;
}

SDL_SystemCursor SdlCursorOf(StandardCursor kind) {
  switch (kind) {
    case StandardCursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case StandardCursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case StandardCursor::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case StandardCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case StandardCursor::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case StandardCursor::Arrow: break;
  }
  return SDL_SYSTEM_CURSOR_ARROW;
}

class CSdlBackEnd : public IWindowBackEnd {
public:
  const char* GetName() const override { return "sdl"; }

  // Once: the engine has its own crash handling, closing the last window is the engine's business,
  // not a quit, and a click that gives a window the focus is still a click.
  bool StartVideo() override {
    if (m_state != VideoState::NotStarted) return m_state == VideoState::Running;
    m_state = VideoState::Failed;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "Windows: the desktop's video cannot start: %s\n", SDL_GetError());
      return false;
    }
    // Typed characters arrive as text events, which become WM_CHAR.
    SDL_StartTextInput();
    m_state = VideoState::Running;
    return true;
  }

  bool CreateWindow(WindowRecord& window) override {
    if (!StartVideo()) return false;
    RequestGlCoreContext();
    SDL_Window* created = SDL_CreateWindow(ToUtf8(window.title).c_str(), window.x, window.y, window.width,
                                           window.height, WindowFlags(window));
    if (created == nullptr) {
      std::fprintf(stderr, "Windows: the desktop cannot make the window: %s\n", SDL_GetError());
      return false;
    }
    window.native = created;
    window.nativeId = SDL_GetWindowID(created);
    SDL_GetWindowPosition(created, &window.x, &window.y);
    return true;
  }

  void DestroyWindow(WindowRecord& window) override {
    if (window.native != nullptr) SDL_DestroyWindow(Native(window));
    window.native = nullptr;
  }

  void ShowWindow(WindowRecord& window) override {
    if (window.visible) {
      SDL_ShowWindow(Native(window));
    } else {
      SDL_HideWindow(Native(window));
    }
  }
  void SetTitle(WindowRecord& window) override { SDL_SetWindowTitle(Native(window), ToUtf8(window.title).c_str()); }
  void SetSize(WindowRecord& window) override { SDL_SetWindowSize(Native(window), window.width, window.height); }
  void SetPosition(WindowRecord& window) override { SDL_SetWindowPosition(Native(window), window.x, window.y); }
  bool SetFullscreen(WindowRecord& window, bool fullscreen) override {
    return SDL_SetWindowFullscreen(Native(window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  }
  void GetScreenSize(int& width, int& height) override {
    SDL_Rect bounds{0, 0, 1024, 768};
    if (StartVideo()) SDL_GetDisplayBounds(0, &bounds);
    width = bounds.w;
    height = bounds.h;
  }

  // SDL stamps events with its own clock; the engine's tick is another, so the age of each event is
  // carried over. On the frame-stepped clock real time does not count: an event is as old as its drain.
  void TakeEvents(std::vector<SDL_Event>& events) override {
    if (m_state != VideoState::Running) return;
    SDL_PumpEvents();
    const Uint32 sdlNow = SDL_GetTicks();
    const std::uint32_t now = GetTickMilliseconds();
    const bool stepped = IsClockFrameStepped();
    SDL_Event event;
    for (int i = 0; i < kMaxEventsPerPump && SDL_PollEvent(&event) != 0; ++i) {
      const Uint32 age = stepped ? 0 : sdlNow - event.common.timestamp;
      event.common.timestamp = now - (age < 0x80000000u ? age : 0);
      events.push_back(event);
    }
  }
  bool WaitForEvents(int milliseconds) override {
    if (m_state != VideoState::Running) return false;
    SDL_WaitEventTimeout(nullptr, milliseconds);
    return true;
  }

  void CaptureMouse(bool capture) override {
    if (m_state == VideoState::Running) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
  }
  void WarpMouse(int x, int y) override {
    if (m_state == VideoState::Running) SDL_WarpMouseGlobal(x, y);
  }
  CursorHandle GetStandardCursor(StandardCursor kind) override {
    SDL_Cursor*& cursor = m_cursors[static_cast<std::size_t>(kind)];
    if (cursor == nullptr && StartVideo()) cursor = SDL_CreateSystemCursor(SdlCursorOf(kind));
    return cursor;
  }
  void ShowCursor(CursorHandle cursor, bool visible) override {
    if (m_state != VideoState::Running) return;
    if (cursor != nullptr) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    SDL_ShowCursor(visible && cursor != nullptr ? SDL_ENABLE : SDL_DISABLE);
  }

private:
  enum class VideoState { NotStarted, Running, Failed };
  static SDL_Window* Native(const WindowRecord& window) { return static_cast<SDL_Window*>(window.native); }

  VideoState m_state = VideoState::NotStarted;
  std::array<SDL_Cursor*, static_cast<std::size_t>(StandardCursor::SizeAll) + 1> m_cursors{};
};

}  // namespace

std::unique_ptr<IWindowBackEnd> MakeSdlBackEnd() { return std::make_unique<CSdlBackEnd>(); }

}  // namespace Varnoth::Platform::Detail
