// The render system on a real window of the desktop (a virtual X server): the context is made on
// the window's SDL window, the window takes the settings' size, and presenting puts the back
// buffer on the screen.
#include <gtest/gtest.h>


#include <cstdlib>

#include "Platform/DesktopTestSupport.h"
#include "Platform/Window.h"
#include "RenderTestSupport.h"

// Last: X11 defines macros (Status, None) that the engine's headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace RenderTesting;
namespace Platform = Varnoth::Platform;

namespace {

Platform::MessageResult Procedure(Platform::WindowHandle window, std::uint32_t message, Platform::MessageWParam wParam,
                                  Platform::MessageLParam lParam) {
  return Platform::DefaultWindowProcedure(window, message, wParam, lParam);
}

class DesktopRenderTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    unsetenv("VARNOTH_RENDER");
    if (!Platform::StartDesktopVideo()) {
      if (Platform::Testing::DesktopIsRequired()) FAIL() << "no desktop";
      GTEST_SKIP() << "no desktop";
    }
    ASSERT_TRUE(Platform::RegisterWindowClass({"RenderTest", 0, &Procedure, nullptr}));
    window = Platform::CreateAppWindow("RenderTest", "Render test", Platform::WS_POPUP | Platform::WS_VISIBLE, 0, 0, 0, 0,
                                       nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Config().AddPropertyPointer("Kelm.hWnd", &window, static_cast<Core::CProperty::AttributeType>(11));
    StartRenderSystem(200, 150);
  }
  void TearDown() override {
    RenderTest::TearDown();
    if (window != nullptr) Platform::DestroyAppWindow(window);
    Platform::UnregisterWindowClass("RenderTest");
  }
  // What the screen shows at a point of the window's client area, as the X server has it.
  Rgb OnScreen(int x, int y) {
    Platform::WindowRect rect;
    Platform::GetAppWindowRect(window, rect);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {-1, -1, -1};
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.left + x, rect.top + y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
    if (image != nullptr) XDestroyImage(image);
    XCloseDisplay(display);
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
  }
  // Presents until the screen shows `colour` at the point: the window reaches the screen only
  // once the X server has mapped it. Bounded by a number of frames.
  Rgb PresentUntilShown(int x, int y, Rgb colour) {
    Rgb seen{};
    for (int frame = 0; frame < 200 && seen != colour; ++frame) {
      render->Present();
      Platform::WindowMessage message;
      while (Platform::PeekWindowMessage(message, nullptr, 0, 0, Platform::PM_REMOVE)) Platform::DispatchWindowMessage(message);
      seen = OnScreen(x, y);
    }
    return seen;
  }

  void* window = nullptr;
};

}  // namespace

TEST_F(DesktopRenderTest, TheWindowTakesTheSettingsSizeAndShowsEachPresentedFrame) {
  EXPECT_TRUE(render->IsOnScreen());
  int width = 0;
  int height = 0;
  ASSERT_TRUE(Platform::GetAppWindowClientSize(window, width, height));
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 150);
  for (Math::CPoint4f colour : {Math::CPoint4f{1, 0, 0, 1}, Math::CPoint4f{0, 0.5f, 1, 1}}) {
    ClearTo(colour);
    Rgb expected{static_cast<int>(colour.x * 255 + 0.5f), static_cast<int>(colour.y * 255 + 0.5f), static_cast<int>(colour.z * 255 + 0.5f)};
    EXPECT_EQ(PresentUntilShown(10, 10, expected), expected);
    EXPECT_EQ(OnScreen(199, 149), expected);
  }
}

TEST_F(DesktopRenderTest, ANewSizeInTheSettingsResizesTheWindow) {
  Config().SetPropertyInt32("RenderSystem.iWidth", 160);
  Config().SetPropertyInt32("RenderSystem.iHeight", 120);
  render->Present();
  int width = 0;
  int height = 0;
  ASSERT_TRUE(Platform::GetAppWindowClientSize(window, width, height));
  EXPECT_EQ(width, 160);
  EXPECT_EQ(height, 120);
  ClearTo({0, 1, 0, 1});
  EXPECT_EQ(PresentUntilShown(159, 119, {0, 255, 0}), (Rgb{0, 255, 0}));
}

TEST_F(DesktopRenderTest, TheWindowGoingFirstLeavesTheRestToGoQuietly) {
  // The window layer destroys the window at WM_CLOSE, before the processes and subsystems go: the
  // context is then no longer current and nothing may call GL any more.
  CopyData("Dat/Shaders/GUISolid.fx");
  auto solid = LoadMaterial("Dat/Shaders/GUISolid.fx");
  AutoPtr<CQuadClient> client(new CQuadClient(*render, 20));
  client->Release();
  client->SetMaterial(solid);
  client->AddColourQuad(9.5f, 9.5f, 19.5f, 19.5f, 0);
  ClearTo({0, 0, 0, 1});
  render->RenderClient(client, nullptr, 1);
  render->Present();
  Platform::DestroyAppWindow(window);
  window = nullptr;
  client = nullptr;
  solid = nullptr;
  render->Shutdown();
  started = false;
}
