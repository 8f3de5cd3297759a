// Real input under X: XTest key presses and pointer moves into a real window reach a listener
// through SDL, the pump, the devices' buffers, the update and the pop.
#include <unistd.h>

#include <cstdlib>

#include "Platform/DesktopTestSupport.h"
#include "Platform/Window.h"
#include "Platform/XTestClient.h"
#include "TactorFixture.h"
#include "Timer.h"

namespace TactorTesting {
namespace {

// Drives a real window with XTest input and checks what the input system hands to a listener. The
// set-up shows the window, finds it again from the X side and waits until it has the focus, then
// stores its handle in Kelm.hWnd. The test creates the input system only after that. Its waits run
// whole frames of X sync, window messages, update and pop, and the popped events collect in one
// list that the waiting conditions search.
const ListenerKey kListener = 0x7000;
constexpr const char* kTitle = "Tactor desktop test";

class DesktopInputTest : public TactorTest {
protected:
  void SetUp() override {
    TactorTest::SetUp();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      if (Platform::Testing::DesktopIsRequired()) FAIL() << "No display for the desktop tests";
      GTEST_SKIP() << "No display";
    }
    // A function-local static runs the registration once per process, so a second test on this
    // fixture would reuse the result instead of registering the class name twice.
    static const bool registered = Platform::RegisterWindowClass(
        Platform::WindowClass{"TactorDesktopWindow", 0, &Platform::DefaultWindowProcedure, nullptr});
    ASSERT_TRUE(registered);
    window = Platform::CreateAppWindow("TactorDesktopWindow", kTitle, Platform::WS_POPUP, 0, 0, 200, 150, nullptr,
                                       nullptr);
    ASSERT_NE(Platform::GetNativeWindow(window), nullptr);
    Platform::ShowAppWindow(window, Platform::SW_SHOWNORMAL);
    ASSERT_TRUE(x.IsConnected());
    // The window's own messages are dispatched while the X client waits, because both sides live
    // in this one thread.
    xWindow = x.WaitForWindow(kTitle, [this] { Pump(); });
    ASSERT_NE(xWindow, 0u);
    x.Focus(xWindow);
    // Focus arrives asynchronously, so it is polled a bounded number of times; if it never comes,
    // the assertion after the loop fails instead of the test hanging.
    for (int n = 0; n < Platform::Testing::kPumpAttempts && Platform::GetFocusedAppWindow() != window; ++n) {
      x.Sync();
      Pump();
      usleep(10000);
    }
    ASSERT_EQ(Platform::GetFocusedAppWindow(), window);
    Config().GetProperty("Kelm.hWnd").SetValue<void*>(window);
  }
  // Runs even when SetUp failed or skipped, since googletest then leaves out only the test body.
  // Either pointer may therefore still be null here.
  void TearDown() override {
    if (tactor != nullptr) tactor->Shutdown();
    if (window != nullptr) Platform::DestroyAppWindow(window);
    TactorTest::TearDown();
  }
  void Pump() {
    Platform::WindowMessage message;
    while (Platform::PeekWindowMessage(message, nullptr, 0, 0, Platform::PM_REMOVE)) {
      Platform::DispatchWindowMessage(message);
    }
  }
  // Frames until `done` says the listener has had what it waits for.
  void FramesUntil(const std::function<bool()>& done) {
    // The condition is tested before each frame, so one already met costs no frame. Running out of
    // attempts is not reported here; the caller's expectations afterwards do that.
    for (int n = 0; n < Platform::Testing::kPumpAttempts && !done(); ++n) {
      x.Sync();
      Pump();
      ULong now = Core::CTimer::GetNativeTime() - sysIniTimeMs;
      tactor->Update(now, sysIniTimeMs);
      for (const LogicEvent& event : PopAll(kListener, now)) events.push_back(event);
      usleep(10000);
    }
  }
  // A negative value means any value, so negative motion cannot be searched for. The match is
  // against single events: motions of 4 and 6 do not count as 10.
  bool Has(Long id, EventState state, Long value = -1) {
    return std::any_of(events.begin(), events.end(), [&](const LogicEvent& e) {
      return e.eventID == id && e.state == state && (value < 0 || e.value == value);
    });
  }

  Platform::Testing::CXTestClient x;
  Platform::WindowHandle window = nullptr;
  std::uint64_t xWindow = 0;
  ULong sysIniTimeMs = 0;
  std::vector<LogicEvent> events;
};

TEST_F(DesktopInputTest, AKeyPressAndAPointerMoveReachTheListenerAndABoundKeyRunsItsLine) {
  SetString("Tactor.MappedEvents.Space", "Fire");
  SetString("Tactor.MappedEvents.MouseXAxis", "Turn");
  SetString("Tactor.ActionBinds.F1", "Test.iHelp = 1");
  sysIniTimeMs = Core::CTimer::GetNativeTime();
  tactor = AutoPtr<CDITactor>(new CDITactor);
  tactor->Release();
  tactor->Init();
  tactor->Reacquire();
  std::vector<Long> ids = Listen(kListener, {"Fire", "Turn"});
  // The pointer enters the window first: motion from outside it is not the window's to report.
  x.MovePointer(xWindow, 50, 50);
  FramesUntil([&] {
    Platform::ScreenPoint cursor;
    return Platform::GetCursorScreenPosition(cursor) && Platform::ScreenToClientPoint(window, cursor) &&
           cursor.x == 50 && cursor.y == 50;
  });
  // The move to (50, 50) may itself have queued motion; without the clear it could be taken for
  // the ten pixels expected next.
  events.clear();
  x.MovePointer(xWindow, 60, 50);
  FramesUntil([&] { return Has(ids[1], eStateNone, 10); });
  EXPECT_TRUE(Has(ids[1], eStateNone, 10)) << "ten pixels to the right";
  ASSERT_TRUE(x.PressKey("space"));
  FramesUntil([&] { return Has(ids[0], eStateStartPress); });
  ASSERT_TRUE(x.ReleaseKey("space"));
  FramesUntil([&] { return Has(ids[0], eStateEndPress); });
  EXPECT_TRUE(Has(ids[0], eStateStartPress));
  EXPECT_TRUE(Has(ids[0], eStateEndPress));
  ASSERT_TRUE(x.TapKey("F1"));
  // F1 has a bind but no mapped event, so the wait watches the console rather than the listener's
  // events.
  FramesUntil([&] { return !console->lines.empty(); });
  EXPECT_EQ(console->lines, (std::vector<std::string>{"ExecLine Test.iHelp = 1"}));
}

}  // namespace
}  // namespace TactorTesting
