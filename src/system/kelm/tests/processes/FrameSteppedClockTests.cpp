// The frame-stepped clock (VARNOTH_FRAME_MS=16): every clock the system reads (the native time, the
// message tick, the process manager's time and cycle counter, the profiler's clock) follows the
// drains of the message pump. The platform reads the switch when it loads, so each case runs in a
// child process started with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Kelm/IKelmTimer.h"
#include "Platform/Clock.h"
#include "Platform/Window.h"
#include "ProfileIterator.h"
#include "Timer.h"
#include "processes/TestKelm.h"

extern "C" void RegisterObjects(Varnoth::Core::CKernel& kernel);

using namespace KelmTesting;
using ::testing::ElementsAre;

namespace {

constexpr ULong kStep = 16;

Platform::MessageResult Quiet(Platform::WindowHandle, std::uint32_t message, Platform::MessageWParam,
                              Platform::MessageLParam) {
  return message == Platform::WM_NCCREATE ? 1 : 0;
}

// A window of its own, so that the pump counts its drains.
Platform::WindowHandle MakeWindow() {
  Platform::RegisterWindowClass({"SteppedClock", 0, Quiet, nullptr});
  return Platform::CreateAppWindow("SteppedClock", "Stepped clock", Platform::WS_POPUP, 0, 0, 64, 64, nullptr, nullptr);
}

// The child's failures, where the parent shows them: its error output. The exit code: 1 after any.
int ReportFailures() {
  const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result.total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result.GetTestPartResult(i);
    if (part.failed()) std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
  }
  return result.Failed() ? 1 : 0;
}

// Runs `body` in a child process on the stepped clock.
void OnTheSteppedClock(const std::function<void()>& body) {
  setenv("VARNOTH_FRAME_MS", "16", 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!Platform::IsClockFrameStepped()) {
          std::fprintf(stderr, "the clock is not stepped\n");
          std::_Exit(2);
        }
        body();
        std::_Exit(ReportFailures());
      },
      ::testing::ExitedWithCode(0), "");
  unsetenv("VARNOTH_FRAME_MS");
}

// Takes every message and ends the drain; the times of the messages taken.
std::vector<ULong> Drain() {
  std::vector<ULong> times;
  Platform::WindowMessage message;
  while (Platform::PeekWindowMessage(message, nullptr, 0, 0, Platform::PM_REMOVE)) times.push_back(message.time);
  return times;
}

// Notes the native time at every tick.
class CTickTimes : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "TickTimes"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo*) override {
    times.push_back(Core::CTimer::GetNativeTime());
    return eContinue;
  }
  std::vector<ULong> times;
};

class SteppedClockTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    RegisterObjects(kernel);
    kelm = Make<CTestKelm>(manager);
    kernel.GetConfigSystem()->AddPropertyObject("Kelm.kelm", kelm->GetInterface(ICommon::iid));
  }
  void TearDown() override {
    kernel.GetConfigSystem()->RemoveSubDomain("Kelm");
    kelm = nullptr;
    manager.ShutdownAll();
    kernel.Shutdown();
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  CProcessManager manager;  // on the machine's clock: the platform's
  AutoPtr<CTestKelm> kelm;
};

}  // namespace

// After drain k the native time, the tick and the process manager's time read 16 k from where they
// stood, a message posted in drain k bears 16 (k - 1), and a timer of 40 ms (whose first period is a
// wait) ticks in the first drain past each later multiple of 40 ms.
TEST_F(SteppedClockTest, AfterKDrainsTheNativeTimeTheTicksAndTheTimersFollowK) {
  OnTheSteppedClock([&] {
    Platform::WindowHandle window = MakeWindow();
    ASSERT_NE(window, nullptr);
    Drain();
    const ULong native = Core::CTimer::GetNativeTime();
    const ULong tick = Platform::GetTickMilliseconds();
    manager.StartClock();
    AutoPtr<IKelmTimer> timer = kernel.CreateObject(702546);
    AutoPtr<CTickTimes> ticks = Make<CTickTimes>();
    timer->AddTickListener(ticks);
    timer->SetPeriod(40);
    timer->Start();
    for (ULong k = 1; k <= 13; ++k) {
      Platform::PostWindowMessage(window, Platform::WM_USER, 0, 0);
      EXPECT_THAT(Drain(), ElementsAre(tick + kStep * (k - 1))) << "posted in drain " << k;
      EXPECT_EQ(Core::CTimer::GetNativeTime() - native, kStep * k);
      EXPECT_EQ(Platform::GetTickMilliseconds() - tick, kStep * k);
      manager.ExecuteFrame();
      EXPECT_EQ(manager.GetFrameEndTime(), kStep * k);
    }
    for (ULong& time : ticks->times) time -= native;
    EXPECT_THAT(ticks->times, ElementsAre(96u, 128u, 176u, 208u));
    timer->Stop();
    Platform::DestroyAppWindow(window);
  });
}

// Within a drain time stands still, but every reading of the cycle counter moves it a fixed step:
// a profile section lasts by the readings inside it, and so does a process's share of the cycles.
TEST_F(SteppedClockTest, SectionsAndProcessesLastByTheirStructure) {
  OnTheSteppedClock([&] {
    Platform::WindowHandle window = MakeWindow();
    ASSERT_NE(window, nullptr);
    Core::CProfileManager& profiler = *kernel.GetProfileManager();
    std::vector<std::string> log;
    auto sections = Make<CLoggingProcess>("sections", log);
    sections->onExec = [&](const CKelmExecutionContext&) {
      profiler.StartProfile("Physics");
      profiler.StartProfile("Collide");
      profiler.StopProfile();
      profiler.StartProfile("Solve");
      profiler.StopProfile();
      profiler.StopProfile();
      profiler.StartProfile("Render");
      profiler.StopProfile();
      return IKelmProcess::eKeepRunning;
    };
    auto idle = Make<CLoggingProcess>("idle", log);
    const Long sectionsId = manager.AddProcess(sections, CPMExecEnv(0, CPMExecEnv::NormalPriority, 0));
    const Long idleId = manager.AddProcess(idle, CPMExecEnv(0, CPMExecEnv::NormalPriority, 0));
    manager.StartClock();
    // One frame as the frame loop runs it: the drain inside the profiler's frame.
    profiler.StartFrame();
    Drain();
    manager.ExecuteFrame();
    profiler.EndFrame();

    EXPECT_EQ(profiler.GetFrameTime(), kStep);
    std::map<std::string, UInt64> ticks;
    Core::CLinearIterator* linear = profiler.GetLinearIterator();
    for (linear->Begin(); !linear->End(); linear->Advance()) ticks[linear->GetNodeName()] = linear->GetFrameTicks();
    profiler.ReleaseLinearIterator(linear);
    // A start and a stop read twice each: two steps from a start to its stop, ten around Physics.
    EXPECT_GT(ticks["Collide"], 0u);
    EXPECT_EQ(ticks["Solve"], ticks["Collide"]);
    EXPECT_EQ(ticks["Render"], ticks["Collide"]);
    EXPECT_EQ(ticks["Physics"], 5 * ticks["Collide"]);
    // The sections' process read the counter 16 times within its pair, the idle one not at all.
    auto usage = [&](Long id) {
      return kernel.GetConfigSystem()->GetProperty(("Kelm.ProcCPUUsage." + std::to_string(id)).c_str()).GetValue<float>();
    };
    EXPECT_FLOAT_EQ(usage(sectionsId), 100.0f * 17 / 18);
    EXPECT_FLOAT_EQ(usage(idleId), 100.0f * 1 / 18);
    Platform::DestroyAppWindow(window);
  });
}
