// A real desktop window under X: real pointer, key and window-manager events reach its procedure
// through the same pump and translation as everything else.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "Platform/DesktopTestSupport.h"
#include "Platform/Window.h"
#include "Platform/XTestClient.h"
#include "WindowTestWindow.h"

namespace Varnoth::Platform {
namespace {

using Testing::ReceivedMessage;

constexpr const char* kTitle = "Desktop window test \xE9";  // Windows-1252: the title crosses to UTF-8
// The X side is searched by this form of the title: the single byte E9 has to arrive as the pair
// C3 A9, or SetUp finds no window.
constexpr const char* kTitleUtf8 = "Desktop window test \xC3\xA9";

class DesktopAppWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY count alike. Both FAIL and GTEST_SKIP leave SetUp here, and
    // the test body is then not run.
    if (display == nullptr || *display == '\0') {
      if (Testing::DesktopIsRequired()) FAIL() << "No display for the desktop tests";
      GTEST_SKIP() << "No display";
    }
    Testing::ResetInput();
    window = CreateAppWindow(Testing::RecordingClass(), kTitle, WS_POPUP, 0, 0, 200, 150, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(GetNativeWindow(window), nullptr);
    ShowAppWindow(window, SW_SHOWNORMAL);
    ASSERT_TRUE(x.IsConnected());
    // Collect is handed in so that messages handled during the wait land in `received` and later
    // checks can still find them.
    xWindow = x.WaitForWindow(kTitleUtf8, [this] { Collect(); });
    ASSERT_NE(xWindow, 0u);
  }
  void TearDown() override {
    // TearDown also runs after a skipped or failed SetUp, when there may be no window, and after a
    // test that destroyed it and cleared the handle.
    if (window != nullptr) DestroyAppWindow(window);
    Testing::ResetInput();
  }

  void Collect() {
    for (const ReceivedMessage& message : Testing::RunQueuedMessages()) received.push_back(message);
  }
  // Pumps until a message like `wanted` (lParam ignored when `anyLParam`) has come.
  bool PumpUntil(std::uint32_t message, MessageWParam wParam, MessageLParam lParam, bool anyLParam = false) {
    for (int attempt = 0; attempt < Testing::kPumpAttempts; ++attempt) {
      x.Sync();
      Collect();
      // The search covers everything gathered so far and removes nothing, so a message that came
      // before this call satisfies it too. Clear `received` first when only new messages should
      // count.
      auto found = std::find_if(received.begin(), received.end(), [&](const ReceivedMessage& m) {
        return m.message == message && m.wParam == wParam && (anyLParam || m.lParam == lParam);
      });
      if (found != received.end()) return true;
      usleep(10000);
    }
    ADD_FAILURE() << "Never came: " << ReceivedMessage{message, wParam, lParam} << "; came: "
                  << ::testing::PrintToString(received);
    return false;
  }
  // Looks only at what has been collected and does not pump; call it after a PumpUntil that waits
  // for something later.
  bool Received(std::uint32_t message) const {
    return std::any_of(received.begin(), received.end(), [&](const ReceivedMessage& m) { return m.message == message; });
  }

  WindowHandle window = nullptr;
  Testing::CXTestClient x;
  std::uint64_t xWindow = 0;
  std::vector<ReceivedMessage> received;
};

TEST_F(DesktopAppWindowTest, RealInputReachesTheWindowProcedure) {
  EXPECT_EQ(std::string(GetVideoBackEndName()), "sdl");
  EXPECT_EQ(x.TitleOf(xWindow), kTitleUtf8);

  x.Focus(xWindow);
  ASSERT_TRUE(PumpUntil(WM_SETFOCUS, 0, 0));
  EXPECT_TRUE(Received(WM_ACTIVATEAPP));

  x.MovePointer(xWindow, 50, 60);
  ASSERT_TRUE(PumpUntil(WM_MOUSEMOVE, 0, MakeLParam(50, 60)));
  x.PressButton(1);
  x.ReleaseButton(1);
  ASSERT_TRUE(PumpUntil(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(50, 60)));
  // On release wParam is 0, because it tells which buttons are held after the event, while the
  // press above already includes its own button.
  ASSERT_TRUE(PumpUntil(WM_LBUTTONUP, 0, MakeLParam(50, 60)));

  int left = 0;
  int top = 0;
  ASSERT_TRUE(x.PlaceOf(xWindow, left, top));
  x.TurnWheel(-1);
  // Wheel messages carry screen coordinates, unlike the moves and clicks above, so the window's
  // place is added: at 100,80 the pointer would be at 150,140. The turn itself is the signed high
  // word of wParam.
  ASSERT_TRUE(PumpUntil(WM_MOUSEWHEEL, MakeWParam(0, -WHEEL_DELTA), MakeLParam(left + 50, top + 60)));

  ASSERT_TRUE(x.TapKey("a"));
  ASSERT_TRUE(PumpUntil(WM_KEYDOWN, 'A', static_cast<MessageLParam>(0x001E0001)));
  ASSERT_TRUE(PumpUntil(WM_CHAR, 'a', static_cast<MessageLParam>(0x001E0001)));
  // The key-up value differs from the key-down one in its top two bits, which in the Windows
  // layout say that the key was down and is now released.
  ASSERT_TRUE(PumpUntil(WM_KEYUP, 'A', static_cast<MessageLParam>(0xC01E0001)));

  // Without this the WM_CHAR of the plain "a" would still be found and the check for its absence
  // below would fail.
  received.clear();
  ASSERT_TRUE(x.TapKey("x", true));
  ASSERT_TRUE(PumpUntil(WM_SYSKEYUP, VK_MENU, 0, true));
  EXPECT_TRUE(Received(WM_SYSKEYDOWN));
  EXPECT_FALSE(Received(WM_CHAR));

  x.RequestClose(xWindow);
  ASSERT_TRUE(PumpUntil(WM_CLOSE, 0, 0));
}

// A window that is gone is no window to the test client, and the test goes on.
TEST_F(DesktopAppWindowTest, TheTestClientOutlivesWindowsThatVanish) {
  DestroyAppWindow(window);
  // Keeps TearDown from destroying the same window again; `xWindow` deliberately goes on naming
  // the one that is gone.
  window = nullptr;
  Collect();
  x.Sync();
  EXPECT_EQ(x.TitleOf(xWindow), "");
  int left = 0;
  int top = 0;
  EXPECT_FALSE(x.PlaceOf(xWindow, left, top));
  EXPECT_EQ(x.FindWindow(kTitleUtf8), 0u);
  x.Focus(xWindow);
  x.RequestClose(xWindow);
  // Xlib reports errors late and by default ends the process on them, so this sync brings out any
  // caused by the two requests above while the test still runs.
  x.Sync();
}

// The render system makes an OpenGL 3.3 core context on the window; a popup has no frame.
TEST_F(DesktopAppWindowTest, WindowsAreReadyForACoreContext) {
  auto* native = static_cast<SDL_Window*>(GetNativeWindow(window));
  const Uint32 flags = SDL_GetWindowFlags(native);
  EXPECT_NE(flags & SDL_WINDOW_OPENGL, 0u);
  EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
  SDL_GLContext context = SDL_GL_CreateContext(native);
  ASSERT_NE(context, nullptr) << SDL_GetError();
  int major = 0;
  int minor = 0;
  int profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  // Major and minor are folded into one number, so 3.3 gives 33 and 4.6 gives 46, and any later
  // version passes.
  EXPECT_GE(major * 10 + minor, 33);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_DeleteContext(context);

  WindowHandle tiny = CreateAppWindow(Testing::RecordingClass(), "tiny", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
  ASSERT_NE(tiny, nullptr);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(GetNativeWindow(tiny)), &width, &height);
  // A size of 0 by 0 is raised to 1 by 1, and the window can still be resized afterwards.
  EXPECT_EQ(width, 1);
  EXPECT_EQ(height, 1);
  ASSERT_TRUE(SetAppWindowSize(tiny, 320, 200));
  SDL_GetWindowSize(static_cast<SDL_Window*>(GetNativeWindow(tiny)), &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  DestroyAppWindow(tiny);
}

}  // namespace
}  // namespace Varnoth::Platform
