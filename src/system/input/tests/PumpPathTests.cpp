// Input that comes the whole way through the window's pump: desktop events, the device buffers,
// the update and the listener's pop, on the real clocks.
#include "Platform/Window.h"
#include "TactorFixture.h"
#include "Timer.h"

namespace TactorTesting {
namespace {

const ListenerKey kListener = 0x7000;

class PumpPathTest : public TactorTest {
protected:
  void SetUp() override {
    TactorTest::SetUp();
    // A function-local static, so the window class is registered once per run of the program
    // although SetUp runs for each test.
    static const bool registered = Platform::RegisterWindowClass(
        Platform::WindowClass{"TactorTestWindow", 0, &Platform::DefaultWindowProcedure, nullptr});
    ASSERT_TRUE(registered);
    window = Platform::CreateAppWindow("TactorTestWindow", "Input", Platform::WS_OVERLAPPEDWINDOW, 0, 0, 320, 240,
                                       nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Config().GetProperty("Kelm.hWnd").SetValue<void*>(window);
  }
  void TearDown() override {
    // The input system is shut down while its window still exists. The base TearDown calls
    // Shutdown again, so a second call has to be harmless.
    if (tactor != nullptr) tactor->Shutdown();
    Platform::DestroyAppWindow(window);
    TactorTest::TearDown();
  }
  void Inject(const char* line) {
    std::string error;
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(Platform::InjectInputLine(line, error)) << error;
  }
  // The frame loop's round: the pump, then the input process's update and a listener's pass.
  std::vector<LogicEvent> Frame() {
    Platform::WindowMessage message;
    while (Platform::PeekWindowMessage(message, nullptr, 0, 0, Platform::PM_REMOVE)) {
      Platform::DispatchWindowMessage(message);
    }
    // Times passed to the input system count from sysIniTimeMs, and Update gets that start as
    // well, so the two add up to native time.
    ULong now = Core::CTimer::GetNativeTime() - sysIniTimeMs;
    tactor->Update(now, sysIniTimeMs);
    return PopAll(kListener, now);
  }

  Platform::WindowHandle window = nullptr;
  ULong sysIniTimeMs = 0;
};

TEST_F(PumpPathTest, ScriptedKeysAndMotionReachTheListenerAndTheBinds) {
  SetString("Tactor.MappedEvents.Space", "Fire");
  SetString("Tactor.MappedEvents.MouseXAxis", "Turn");
  SetString("Tactor.ActionBinds.Space", "Test.iShots = 1");
  sysIniTimeMs = Core::CTimer::GetNativeTime();
  // StartTactor is not used here: it would pass the test clock, which stands still, while Frame
  // measures with the real timer.
  tactor = AutoPtr<CDITactor>(new CDITactor);
  tactor->Release();
  tactor->Init();
  tactor->Reacquire();
  std::vector<Long> ids = Listen(kListener, {"Fire", "Turn"});
  // Sets the pointer's starting point and uses up that motion in its own frame. The later move to
  // 14 then counts as 14 - 10 = 4.
  Inject("move 10 10");
  Frame();
  Inject("key down Space");
  Inject("key repeat Space");
  Inject("move 14 10");
  Inject("key up Space");
  std::vector<LogicEvent> events = Frame();
  // Four lines give two events: press, repeat and release of Space merge into one, and the motion
  // is the other. They are looked up by id, so their order does not matter.
  ASSERT_EQ(events.size(), 2u);
  std::map<Long, LogicEvent> byId;
  for (const LogicEvent& event : events) byId[event.eventID] = event;
  EXPECT_EQ(byId[ids[0]].state, eStateReleased);
  EXPECT_GE(byId[ids[0]].value, 0);
  EXPECT_EQ(byId[ids[1]].state, eStateNone);
  EXPECT_EQ(byId[ids[1]].value, 4);
  EXPECT_EQ(console->lines, (std::vector<std::string>{"ExecLine Test.iShots = 1"})) << "the repeat is no new press";
}

}  // namespace
}  // namespace TactorTesting
