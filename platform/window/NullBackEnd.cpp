// Windows without a desktop: records that only the input script and tests feed.
#include <SDL2/SDL_events.h>

#include "WindowBackEnd.h"

namespace Varnoth::Platform::Detail {

namespace {

// The size reported for the screen is also the one a fullscreen window takes, so the two agree.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class CNullBackEnd : public IWindowBackEnd {
public:
  const char* GetName() const override { return "null"; }
  bool StartVideo() override { return true; }

  bool CreateWindow(WindowRecord& window) override {
    // Ids start at 1, which keeps them apart from the counter's initial 0. FindByNativeId relies
    // on them being distinct.
    window.nativeId = ++m_lastNativeId;
    return true;
  }
  void DestroyWindow(WindowRecord&) override {}
  void ShowWindow(WindowRecord&) override {}
  void SetTitle(WindowRecord&) override {}
  void SetSize(WindowRecord&) override {}
  void SetPosition(WindowRecord&) override {}
  // Entering fullscreen overwrites the record's place and size. Leaving it changes nothing here,
  // so the earlier values are not brought back by this call.
  bool SetFullscreen(WindowRecord& window, bool fullscreen) override {
    if (fullscreen) {
      window.x = 0;
      window.y = 0;
      window.width = kScreenWidth;
      window.height = kScreenHeight;
    }
    return true;
  }
  void GetScreenSize(int& width, int& height) override {
    width = kScreenWidth;
    height = kScreenHeight;
  }

  void TakeEvents(std::vector<SDL_Event>&) override {}
  // Returns at once with false, which makes WaitBriefly wait on the thread's message queue instead
  // of spinning.
  bool WaitForEvents(int) override { return false; }

  void CaptureMouse(bool) override {}
  void WarpMouse(int, int) override {}
  // Tokens that stand for the cursors; nothing is drawn.
  CursorHandle GetStandardCursor(StandardCursor kind) override {
    // Only the address matters: each kind gets its own non-null handle, valid as long as the
    // back-end lives.
    return &m_cursorTokens[static_cast<std::size_t>(kind)];
  }
  void ShowCursor(CursorHandle, bool) override {}

private:
  std::uint32_t m_lastNativeId = 0;
  // Sized by SizeAll, which must therefore keep the highest value of the kinds used as an index.
  char m_cursorTokens[static_cast<std::size_t>(StandardCursor::SizeAll) + 1] = {};
};

}  // namespace

std::unique_ptr<IWindowBackEnd> MakeNullBackEnd() { return std::make_unique<CNullBackEnd>(); }

}  // namespace Varnoth::Platform::Detail
