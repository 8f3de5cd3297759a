/*
 * Starts the off-screen GUI environment for a test, takes it down and checks drawn pixels. SetUp
 * stores the screen size before the render system starts, then publishes the input source. The
 * window manager is made there but joins the GUI world only through JoinWorld.
 */
#include "tests/OffScreenRenderSystem.h"
#include "WexelTestSupport.h"

#include <cstdlib>

#include "frame/PngFile.h"

namespace WexelTesting {

void WexelTest::SetUp() {
  GrobResourceTest::SetUp();
  setenv("VARNOTH_RENDER", "egl", 1);
  StartResources();
  Config().AddPropertyInt32("RenderSystem.iWidth", 1024);
  Config().AddPropertyInt32("RenderSystem.iHeight", 768);
  render = RenderTesting::StartRegisteredRenderSystem(kernel);
  // A failure returns from SetUp with kelm and windowManager still null, and TearDown still runs,
  // hence its checks.
  ASSERT_NE(render, nullptr);
  kelm = Make<CTestKelm>();
  Config().AddPropertyObject("Kelm.kelm", static_cast<Core::INotifier*>(kelm.Get()));
  windowManager = Make<CTestWindowManager>();
}

// The GUI first, then the grob manager while the render system still runs (it lets go of every
// look), then the render system.
void WexelTest::TearDown() {
  LeaveWorld();
  if (subsystem != nullptr) subsystem->Shutdown();
  subsystem = nullptr;
  manager = nullptr;
  if (Config().ExistProperty("Kelm.kelm")) Config().RemoveProperty("Kelm.kelm");
  kelm = nullptr;
  if (render != nullptr) render->Shutdown();
  render = nullptr;
  unsetenv("VARNOTH_RENDER");
  GrobResourceTest::TearDown();
}

void WexelTest::JoinWorld() { Wexel::CGUIWorld::GetInstance()->SetWindowManager(windowManager); }

void WexelTest::LeaveWorld() {
  // GetGUIWorld can return null where GetInstance makes the world, so a test that never joined
  // passes through.
  if (Wexel::CGUIWorld::GetGUIWorld() != nullptr) Wexel::CGUIWorld::GetGUIWorld()->SetWindowManager(nullptr);
}

Render::CFrameImage WexelTest::ReadFrame(const char* png) {
  Render::CFrameImage frame = render->ReadFrame();
  std::string why;
  // A failed write fails the test, but the frame is still returned.
  EXPECT_TRUE(Render::WritePng(std::string(ARTEFACT_DIR) + "/" + png, frame, why)) << why;
  return frame;
}

::testing::AssertionResult Near(const Render::CFrameImage& frame, int x, int y, PixelRgb wanted) {
  const std::uint8_t* p = frame.Pixel(x, y);
  // Bytes widen to int, so differences may be negative: wanted 204 accepts 203 to 205.
  if (std::abs(p[0] - wanted.r) <= 1 && std::abs(p[1] - wanted.g) <= 1 && std::abs(p[2] - wanted.b) <= 1) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "at " << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " "
                                       << int(p[2]) << ", wanted " << wanted.r << " " << wanted.g << " " << wanted.b;
}

}  // namespace WexelTesting
