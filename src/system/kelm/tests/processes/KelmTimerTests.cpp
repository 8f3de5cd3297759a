// The process timer, created through the kernel and run by the process manager.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Kelm/IKelmTimer.h"
#include "ModuleContract.h"
#include "processes/TestKelm.h"

// Checks that a timer turns the runs of a timed process into ticks for its listeners. The fixture
// puts the manager's clock at 1000; the tests then attach recorders, start the timer and run
// frames, mostly 10 ms apart, and compare the clock values that the recorders kept. A run comes in
// the first frame strictly past its due, so a timer started at 1300 with a period of 100 is due at
// 1400 and ticks at 1410.
extern "C" void RegisterObjects(Varnoth::Core::CKernel& kernel);

using namespace KelmTesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Notes the manager's clock at every tick.
class CTickRecorder : public Core::CBaseNotifyListener {
public:
  CTickRecorder(const CTestClock& clock, std::function<void()> onTick) : m_clock(clock), m_onTick(std::move(onTick)) {}
  const char* GetName() override { return "TickRecorder"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo* info) override {
    EXPECT_EQ(info, nullptr);
    // Subtracts the native time at which the fixture starts the manager's clock, so ticks compare
    // directly with the times given to FrameAt. The tick is noted before the hook runs, so one
    // whose hook stops the timer still counts.
    ticks.push_back(m_clock.now - 1000);
    if (m_onTick) m_onTick();
    return eContinue;
  }

  std::vector<ULong> ticks;

private:
  const CTestClock& m_clock;
  std::function<void()> m_onTick;
};

class TimerTest : public KelmTest {
protected:
  void SetUp() override {
    // Has to come first: it initialises the kernel used below and publishes the window layer that
    // a timer looks up when it is created.
    KelmTest::SetUp();
    RegisterObjects(kernel);
    // Timers start a while after the manager, as they do in the program.
    FrameAt(1000);
  }

  // One frame every 10 ms from `from` to `to`, both included.
  void FramesFrom(ULong from, ULong to) {
    for (ULong ms = from; ms <= to; ms += 10) FrameAt(ms);
  }

  AutoPtr<IKelmTimer> NewTimer() { return kernel.CreateObject(702546); }
  AutoPtr<CTickRecorder> Recorder(std::function<void()> onTick = nullptr) {
    return Make<CTickRecorder>(clock, std::move(onTick));
  }
};

}  // namespace

TEST_F(TimerTest, ATimerTicksOnItsPeriodOnlyWhileItRuns) {
  AutoPtr<IKelmTimer> timer = NewTimer();
  ASSERT_NE(timer.Get(), nullptr);
  auto recorder = Recorder();
  timer->AddTickListener(recorder);
  timer->SetPeriod(100);

  FramesFrom(1010, 1300);
  EXPECT_THAT(recorder->ticks, IsEmpty());
  EXPECT_FALSE(timer->IsRunning());

  timer->Start();
  EXPECT_TRUE(timer->IsRunning());
  FramesFrom(1310, 1650);
  EXPECT_THAT(recorder->ticks, ElementsAre(1410u, 1510u, 1610u));

  timer->Stop();
  EXPECT_FALSE(timer->IsRunning());
  FramesFrom(1660, 2000);
  EXPECT_EQ(recorder->ticks.size(), 3u);
  EXPECT_FALSE(manager->HasProcesses());
}

TEST_F(TimerTest, StartingARunningTimerKeepsItsProcess) {
  AutoPtr<IKelmTimer> timer = NewTimer();
  auto recorder = Recorder();
  timer->AddTickListener(recorder);
  timer->SetPeriod(100);
  timer->Start();
  timer->Start();
  // The window layer counts additions, so this shows directly that the second Start added nothing.
  EXPECT_EQ(kelm->processesAdded, 1);
  FramesFrom(1010, 1250);
  EXPECT_THAT(recorder->ticks, ElementsAre(1110u, 1210u));
}

TEST_F(TimerTest, ANewPeriodWaitsForTheNextStart) {
  AutoPtr<IKelmTimer> timer = NewTimer();
  auto recorder = Recorder();
  timer->AddTickListener(recorder);
  timer->Start();  // the default period: 1000 ms
  timer->SetPeriod(100);
  FramesFrom(1010, 2050);
  EXPECT_THAT(recorder->ticks, ElementsAre(2010u));

  // The new period counts from the restart at 2050: due at 2150, so the ticks come at 2160 and
  // 2260.
  timer->Restart();
  FramesFrom(2060, 2300);
  EXPECT_THAT(recorder->ticks, ElementsAre(2010u, 2160u, 2260u));
  EXPECT_EQ(kelm->processesAdded, 2);
}

TEST_F(TimerTest, ARunStillPendingAfterStopDeliversNoTick) {
  AutoPtr<IKelmTimer> timer = NewTimer();
  // Stopped from its first tick, in a frame where the process has three runs to catch up.
  auto recorder = Recorder([&] { timer->Stop(); });
  timer->AddTickListener(recorder);
  timer->SetPeriod(100);
  timer->Start();
  FrameAt(1010);
  // Dues 1100, 1200 and 1300 have all passed here. The first tick stops the timer, so the other
  // two runs must stay silent.
  FrameAt(1400);
  FrameAt(1500);
  EXPECT_THAT(recorder->ticks, ElementsAre(1400u));
  EXPECT_FALSE(manager->HasProcesses());
}

TEST_F(TimerTest, RemovedListenersAreNotToldAndUnknownOnesAreIgnored) {
  AutoPtr<IKelmTimer> timer = NewTimer();
  auto kept = Recorder(), removed = Recorder(), stranger = Recorder();
  timer->AddTickListener(kept);
  timer->AddTickListener(removed);
  timer->RemoveTickListener(removed);
  timer->RemoveTickListener(stranger);
  timer->SetPeriod(100);
  timer->Start();
  FramesFrom(1010, 1150);
  EXPECT_THAT(kept->ticks, ElementsAre(1110u));
  EXPECT_THAT(removed->ticks, IsEmpty());
}

TEST_F(TimerTest, ReleasingARunningTimerEndsItsProcess) {
  AutoPtr<IKelmTimer> timer = NewTimer();
  auto recorder = Recorder();
  timer->AddTickListener(recorder);
  timer->Start();
  EXPECT_TRUE(manager->HasProcesses());
  // Drops the test's only reference. No frame runs before the check, so the process must be gone
  // at once.
  timer = nullptr;
  EXPECT_FALSE(manager->HasProcesses());
  // Runs past 2000, where the default period would have brought the first tick.
  FramesFrom(1010, 3000);
  EXPECT_THAT(recorder->ticks, IsEmpty());
}

TEST_F(TimerTest, ATimerNeedsTheWindowLayer) {
  auto stranger = Process("not a window layer");
  // An object that is no window layer takes its place. The lookup happens while the timer is
  // created, so creation itself fails, before any Start.
  Config().SetPropertyObject("Kelm.kelm", stranger->GetInterface(ICommon::iid));
  EXPECT_EQ(ErrorOf([&] { NewTimer(); }), "\"Kelm.kelm\" holds no window layer");
  Config().RemoveProperty("Kelm.kelm");
  EXPECT_THAT(ErrorOf([&] { NewTimer(); }), ::testing::StartsWith("Error in GetProperty(\"Kelm.kelm\")"));
}

TEST_F(TimerTest, ATimerIsWhatItsClassSays) {
  AutoPtr<IKelmTimer> timer = NewTimer();
  EXPECT_EQ(timer->GetImplID(), 702546u);
  EXPECT_NE(timer->GetInterface(Core::INotifier::iid), nullptr);
  auto* notifier = static_cast<Core::INotifier*>(timer->GetInterface(Core::INotifier::iid));
  ULong slot = 0;
  EXPECT_TRUE(notifier->ExistSlot("Tick", slot));
}
