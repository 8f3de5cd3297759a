// The process manager driven frame by frame on a clock the test moves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "processes/ProcessFixture.h"

using namespace KelmTesting;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using ExecAction = IKelmProcess::ExecAction;

// Drives the process manager through frames at chosen times and compares the calls that logging
// processes record with the expected order, times and ids. Per-frame processes run by priority; a
// timed process runs once its due is strictly past, and only the one with the earliest due is
// served in a frame. Changes asked for during a frame wait until it ends, while a kill or a sleep
// between frames acts at once. Adding a process already logs its Init, so many tests empty the log
// with TakeLog before the frames they examine.
std::vector<ULong> TimesOf(const CLoggingProcess& process) {
  std::vector<ULong> times;
  for (const CKelmExecutionContext& context : process.execContexts) times.push_back(context.uiTimeMs);
  return times;
}

}  // namespace

// root is added first and still runs third, so priority outranks the order of adding; clear and
// input share HighPriority and keep that order. The second frame shows that running a process does
// not change its place.
TEST_F(ProcessTest, PerFrameProcessesRunByPriorityWithTiesInTheOrderTheyWereAdded) {
  auto root = Process("root"), swap = Process("swap"), clear = Process("clear"), stats = Process("stats"),
       input = Process("input");
  AddEveryFrame(root, CPMExecEnv::NormalPriority);
  AddEveryFrame(swap, CPMExecEnv::LowPriority);
  AddEveryFrame(clear, CPMExecEnv::HighPriority);
  AddEveryFrame(stats, CPMExecEnv::BelowNormalPriority);
  AddEveryFrame(input, CPMExecEnv::HighPriority);
  TakeLog();

  FrameAt(10);
  FrameAt(20);
  EXPECT_THAT(TakeLog(), ElementsAre("clear.Exec", "input.Exec", "root.Exec", "stats.Exec", "swap.Exec",  //
                                     "clear.Exec", "input.Exec", "root.Exec", "stats.Exec", "swap.Exec"));
}

TEST_F(ProcessTest, ALateTimedProcessCatchesUpInOneFrameAtThePreviousFrameEnd) {
  auto timed = Process("timed");
  auto slow = Process("slow");
  AddTimed(timed, 100);  // due at 0
  // The first frame's work moves the clock, so that it ends at 20.
  slow->onExec = [&](const CKelmExecutionContext&) {
    clock.now += 20;
    slow->onExec = nullptr;
    return IKelmProcess::eKeepRunning;
  };
  AddEveryFrame(slow);

  FrameAt(0);
  // Due at 0 in a frame at 0: a due has to be strictly past, so there is no run yet.
  EXPECT_THAT(TimesOf(*timed), IsEmpty());

  // Dues 0, 100 and 200 lie before 250, which makes three runs and leaves 300 as the next due.
  FrameAt(250);
  // Three runs, all with the time at which the previous frame ended.
  EXPECT_THAT(TimesOf(*timed), ElementsAre(20u, 20u, 20u));
  EXPECT_TRUE(timed->execContexts.front().bFirstCall);
  EXPECT_FALSE(timed->execContexts.back().bFirstCall);

  // Its due is now 300, 50 ms ahead.
  FrameAt(300);
  EXPECT_EQ(timed->execContexts.size(), 3u);
  FrameAt(301);
  EXPECT_EQ(timed->execContexts.size(), 4u);
}

TEST_F(ProcessTest, OfTwoTimedProcessesDueOnlyTheEarlierRunsInAFrame) {
  auto early = Process("early"), late = Process("late");
  AddTimed(early, 100);  // due at 0
  At(10);
  AddTimed(late, 100);  // due at 10
  TakeLog();

  // early has dues 0 and 100 behind it, late has 10 and 110. Only early is served, and it takes
  // both of its runs.
  FrameAt(150);
  EXPECT_THAT(TakeLog(), ElementsAre("early.Exec", "early.Exec"));
  // The clock is back at 150, but early is now due at 200, so late comes first and gets its two
  // runs.
  FrameAt(150);
  EXPECT_THAT(TakeLog(), ElementsAre("late.Exec", "late.Exec"));
}

TEST_F(ProcessTest, AnExecSlowerThanItsPeriodDoesNotHoldTheFrame) {
  auto slow = Process("slow");
  slow->onExec = [&](const CKelmExecutionContext&) {
    clock.now += 150;
    // If the catch-up followed the moving clock, every run would bring on the next one, since a
    // run takes 150 ms and the period is 100. The throw turns such an endless loop into a failed
    // test.
    if (slow->execContexts.size() > 50) throw std::runtime_error("the catch-up does not end");
    return IKelmProcess::eKeepRunning;
  };
  AddTimed(slow, 100);

  FrameAt(1);  // due at 0; the run ends at 151, past the next due
  EXPECT_EQ(slow->execContexts.size(), 1u);
  FrameAt(160);
  EXPECT_EQ(slow->execContexts.size(), 2u);
}

TEST_F(ProcessTest, AProcessThatEndsAtOnceIsInitialisedAndShutDownOnceAndItsIdIsNeverGivenAgain) {
  auto once = Process("once");
  once->onExec = [](const CKelmExecutionContext&) { return IKelmProcess::eEndProcess; };
  Long id = AddEveryFrame(once);
  EXPECT_EQ(id, 1);

  FrameAt(10);
  FrameAt(20);
  EXPECT_THAT(TakeLog(), ElementsAre("once.Init", "once.Exec", "once.Shutdown"));
  EXPECT_EQ(manager->GetProcess(id), nullptr);
  EXPECT_FALSE(manager->HasProcesses());
  EXPECT_FALSE(HasUsage(id));

  // An unknown parent schedules nothing, but its id is used up all the same.
  EXPECT_EQ(manager->AddSubProcess(Process("orphan"), 99, CPMExecEnv()), 0);
  // Id 1 went to once and 2 to the refused orphan, so this one gets 3. The log below also shows
  // that the orphan was never initialised.
  EXPECT_EQ(AddEveryFrame(Process("next")), 3);
  EXPECT_THAT(TakeLog(), ElementsAre("next.Init"));
}

TEST_F(ProcessTest, ATimedProcessThatEndsDuringItsCatchUpRunsNoMoreInThatFrame) {
  auto timed = Process("timed");
  timed->onExec = [](const CKelmExecutionContext&) { return IKelmProcess::eEndProcess; };
  Long id = AddTimed(timed, 100);
  TakeLog();

  // Dues 0, 100 and 200 are past, so three runs were owed; ending in the first one cancels the
  // other two.
  FrameAt(250);
  EXPECT_THAT(TakeLog(), ElementsAre("timed.Exec", "timed.Shutdown"));
  EXPECT_EQ(manager->GetProcess(id), nullptr);
}

TEST_F(ProcessTest, ChangesMadeDuringAFrameTakeEffectAfterIt) {
  auto spawner = Process("spawner"), victim = Process("victim"), retimed = Process("retimed");
  auto child = Process("child");
  Long childId = 0;
  Long victimId = 0;
  Long retimedId = 0;
  spawner->onExec = [&](const CKelmExecutionContext&) {
    childId = AddEveryFrame(child, CPMExecEnv::LowPriority);
    EXPECT_EQ(manager->GetProcess(childId), nullptr);  // the id is given, nothing else yet
    // True means that the kill was accepted, not that it is done: victim still runs later in this
    // frame.
    EXPECT_TRUE(manager->KillProcess(victimId));
    EXPECT_TRUE(manager->SetProcessPeriod(retimedId, CPMExecEnv(1000, CPMExecEnv::NormalPriority, 0)));
    spawner->onExec = nullptr;
    return IKelmProcess::eKeepRunning;
  };
  AddEveryFrame(spawner, CPMExecEnv::HighPriority);
  victimId = AddEveryFrame(victim);
  retimedId = AddEveryFrame(retimed);
  TakeLog();

  FrameAt(10);
  EXPECT_EQ(childId, 4);
  // The victim and the re-timed process still run in this frame; after it the changes are made in
  // the order they were asked for.
  EXPECT_THAT(TakeLog(), ElementsAre("spawner.Exec", "victim.Exec", "retimed.Exec", "child.Init", "victim.Shutdown"));
  EXPECT_NE(manager->GetProcess(childId), nullptr);

  // The re-timed process is timed now: it runs in the timed pass, before every per-frame process.
  FrameAt(20);
  EXPECT_THAT(TakeLog(), ElementsAre("retimed.Exec", "spawner.Exec", "child.Exec"));
}

TEST_F(ProcessTest, SetProcessPeriodMovesAProcessBetweenTheTimedAndThePerFrameList) {
  auto process = Process("p");
  Long id = AddTimed(process, 1000);  // due at once, then at 1000
  TakeLog();
  FrameAt(10);
  EXPECT_THAT(TakeLog(), ElementsAre("p.Exec"));

  EXPECT_TRUE(manager->SetProcessPeriod(id, CPMExecEnv(0, CPMExecEnv::NormalPriority, 0)));
  FrameAt(20);
  FrameAt(30);
  EXPECT_THAT(TakeLog(), ElementsAre("p.Exec", "p.Exec"));

  // The record stays: back on a period, its due is still 1000.
  EXPECT_TRUE(manager->SetProcessPeriod(id, CPMExecEnv(1000, CPMExecEnv::NormalPriority, 0)));
  FrameAt(40);
  // Strictly past the due of 1000, so this is the single run; the per-frame runs in between have
  // not moved the due.
  FrameAt(1001);
  EXPECT_THAT(TakeLog(), ElementsAre("p.Exec"));
  EXPECT_EQ(process->execContexts.back().uiPeriodMs, 1000u);

  Long sub = manager->AddSubProcess(Process("sub"), id, CPMExecEnv());
  EXPECT_FALSE(manager->SetProcessPeriod(sub, CPMExecEnv()));  // only top-level processes
  EXPECT_FALSE(manager->SetProcessPeriod(99, CPMExecEnv()));
}

TEST_F(ProcessTest, ThePausedTimeIsLeftOutOfTheProcessTime) {
  auto process = Process("p");
  AddEveryFrame(process);

  FrameAt(100);
  manager->Pause();
  At(150);
  manager->Pause();  // a second pause keeps the first one's start
  // The process time stands still at 100, where the pause began.
  FrameAt(300);      // processes still run while paused
  At(400);
  // Resuming at 400 ends a pause that began at 100, so 300 ms are left out and the frame at 500
  // gets 200. Had the second pause moved the start to 150, it would get 250.
  manager->Resume();
  FrameAt(500);
  manager->Resume();  // resuming when not paused changes nothing
  FrameAt(600);
  EXPECT_THAT(TimesOf(*process), ElementsAre(100u, 100u, 200u, 300u));
}

TEST_F(ProcessTest, ANormalProcessRunsOnlyInsideItsTimeWindow) {
  auto windowed = Process("windowed");
  Long id = manager->AddProcess(windowed, CPMExecEnv(0, CPMExecEnv::NormalPriority, 1000, 2000, 0));
  // The start is excluded and the end included: 1000 brings no run, 2000 does. Past 2000 the
  // process is shut down and removed without a further run.
  for (ULong ms : {500u, 1000u, 1001u, 2000u, 2001u, 2100u}) FrameAt(ms);

  EXPECT_THAT(TimesOf(*windowed), ElementsAre(1001u, 2000u));
  EXPECT_EQ(log.back(), "windowed.Shutdown");
  EXPECT_EQ(manager->GetProcess(id), nullptr);
}

// Priority orders sub-processes among their siblings only: low runs before last although both have
// LowPriority, because its parent comes first. A branch is finished before the next sibling
// starts, so grandchild runs before low.
TEST_F(ProcessTest, SubProcessesRunRightAfterTheirParentInTheirOwnOrder) {
  auto parent = Process("parent"), last = Process("last");
  auto low = Process("low"), high = Process("high"), grandchild = Process("grandchild");
  Long parentId = AddEveryFrame(parent, CPMExecEnv::HighPriority);
  AddEveryFrame(last, CPMExecEnv::LowPriority);
  manager->AddSubProcess(low, parentId, CPMExecEnv(0, CPMExecEnv::LowPriority, 0));
  Long highId = manager->AddSubProcess(high, parentId, CPMExecEnv(0, CPMExecEnv::HighPriority, 0));
  manager->AddSubProcess(grandchild, highId, CPMExecEnv());
  TakeLog();

  FrameAt(10);
  EXPECT_THAT(TakeLog(), ElementsAre("parent.Exec", "high.Exec", "grandchild.Exec", "low.Exec", "last.Exec"));
  EXPECT_EQ(grandchild->lastContext.uiTimeMs, parent->lastContext.uiTimeMs);
}

TEST_F(ProcessTest, AKilledParentTakesItsSubProcessesAndTheirUsagePropertiesWithIt) {
  auto parent = Process("parent"), child = Process("child"), grandchild = Process("grandchild");
  Long parentId = AddEveryFrame(parent);
  Long childId = manager->AddSubProcess(child, parentId, CPMExecEnv());
  Long grandchildId = manager->AddSubProcess(grandchild, childId, CPMExecEnv());
  EXPECT_THAT(TakeLog(), ElementsAre("parent.Init", "child.Init", "grandchild.Init"));
  for (Long id : {parentId, childId, grandchildId}) EXPECT_TRUE(HasUsage(id)) << id;

  EXPECT_TRUE(manager->KillProcess(parentId));
  // The sub-processes are dropped without a Shutdown call of their own, unlike in ShutdownAll, so
  // a process cannot rely on that call when its parent is killed.
  EXPECT_THAT(TakeLog(), ElementsAre("parent.Shutdown"));
  for (Long id : {parentId, childId, grandchildId}) {
    EXPECT_EQ(manager->GetProcess(id), nullptr) << id;
    EXPECT_FALSE(HasUsage(id)) << id;
  }
  EXPECT_FALSE(manager->KillProcess(parentId));
  FrameAt(10);
  EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(ProcessTest, ASubProcessThatEndsLeavesItsParentWhichRunsOn) {
  // Each case ends the child in its own way, and the checks are the same for both: one Shutdown
  // for the child, none for the grandchild, which goes with it.
  struct Case {
    const char* how;
    std::function<void(CProcessManager&, CLoggingProcess&, Long)> end;
  };
  const Case cases[] = {
      {"Exec returns 1", [](CProcessManager&, CLoggingProcess& child, Long) {
         child.onExec = [](const CKelmExecutionContext&) { return IKelmProcess::eEndProcess; };
       }},
      {"killed by its id", [](CProcessManager& manager, CLoggingProcess&, Long id) { manager.KillProcess(id); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto parent = Process("parent"), child = Process("child"), grandchild = Process("grandchild");
    Long parentId = AddEveryFrame(parent);
    Long childId = manager->AddSubProcess(child, parentId, CPMExecEnv());
    Long grandchildId = manager->AddSubProcess(grandchild, childId, CPMExecEnv());
    FrameAt(10);
    TakeLog();

    // The kill works at once here, between frames, whereas the changed Exec needs the frame at 20
    // to end the child, so the checks come after both frames.
    c.end(*manager, *child, childId);
    FrameAt(20);
    FrameAt(30);
    std::vector<std::string> calls = TakeLog();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "child.Shutdown"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "grandchild.Shutdown"), 0);
    EXPECT_EQ(calls.back(), "parent.Exec");
    EXPECT_EQ(manager->GetProcessID(child), -1);
    EXPECT_EQ(manager->GetProcessID(grandchild), -1);
    EXPECT_FALSE(HasUsage(childId));
    EXPECT_FALSE(HasUsage(grandchildId));
    // Removes the parent too, so that the next case starts with an empty manager.
    EXPECT_TRUE(manager->KillProcess(parentId));
    TakeLog();
  }
}

TEST_F(ProcessTest, ProcessesAreFoundByIdAndByIdentity) {
  auto timed = Process("timed"), perFrame = Process("perFrame"), sub = Process("sub");
  Long timedId = AddTimed(timed, 100);
  Long perFrameId = AddEveryFrame(perFrame);
  Long subId = manager->AddSubProcess(sub, timedId, CPMExecEnv());

  EXPECT_EQ(manager->GetProcess(subId), static_cast<IKelmProcess*>(sub.Get()));
  EXPECT_EQ(manager->GetProcessID(perFrame), perFrameId);
  EXPECT_EQ(manager->GetProcessID(sub), subId);
  // Identity is the object's, whatever view of it is given.
  auto* asProcess = static_cast<IKelmProcess*>(timed->GetInterface(IKelmProcess::iid));
  EXPECT_EQ(manager->GetProcessID(asProcess), timedId);
  EXPECT_EQ(manager->GetProcessID(Process("stranger")), -1);
  EXPECT_EQ(manager->GetProcessID(nullptr), -1);
  EXPECT_EQ(manager->GetProcess(99), nullptr);
}

TEST_F(ProcessTest, GetProcessNameTellsWhetherAProcessHasRun) {
  // The temporary AutoPtr is gone after this statement; the manager's own reference keeps the
  // process alive for the lookups below.
  Long id = AddEveryFrame(Process("named"));
  std::string name;
  bool running = true;
  EXPECT_TRUE(manager->GetProcessName(id, name, running));
  EXPECT_EQ(name, "named");
  EXPECT_FALSE(running);
  FrameAt(10);
  EXPECT_TRUE(manager->GetProcessName(id, name, running));
  EXPECT_TRUE(running);

  // Reset to false because a failed lookup writes it as well: an unknown id reports true together
  // with the placeholder name, so only the return value tells whether the process exists.
  running = false;
  EXPECT_FALSE(manager->GetProcessName(99, name, running));
  EXPECT_EQ(name, "<Process name not found!>");
  EXPECT_TRUE(running);
}

TEST_F(ProcessTest, ASleepingProcessAndItsSubProcessesDoNotRunUntilWokenUp) {
  auto sleeper = Process("sleeper"), sub = Process("sub");
  Long id = AddEveryFrame(sleeper);
  manager->AddSubProcess(sub, id, CPMExecEnv());
  TakeLog();

  At(50);
  EXPECT_TRUE(manager->SleepProcess(id));
  // No frame has run since the clock was moved, so OnSleep was called directly and with the
  // current time.
  EXPECT_EQ(sleeper->lastContext.uiTimeMs, 50u);
  FrameAt(60);
  EXPECT_TRUE(manager->WakeUpProcess(id));
  FrameAt(70);
  // sub gets neither OnSleep nor OnWakeUp; it is held back only because its parent is.
  EXPECT_THAT(TakeLog(), ElementsAre("sleeper.OnSleep", "sleeper.OnWakeUp", "sleeper.Exec", "sub.Exec"));
  EXPECT_FALSE(manager->SleepProcess(99));
  EXPECT_FALSE(manager->WakeUpProcess(99));
}

TEST_F(ProcessTest, TheContextDescribesTheCallAndTheRecord) {
  auto process = Process("p");
  CPMExecEnv env(0, CPMExecEnv::NormalPriority, 5, 9000, 7);
  Long id = manager->AddProcess(process, env);
  const CKelmExecutionContext init = process->lastContext;
  EXPECT_EQ(init.uiSysIniTimeMs, 1000u);
  // Still true in the first Exec below: Init does not count as the first call, an Exec does.
  EXPECT_TRUE(init.bFirstCall);

  // Each run takes 30 ms.
  process->onExec = [&](const CKelmExecutionContext&) {
    clock.now += 30;
    return IKelmProcess::eKeepRunning;
  };
  FrameAt(10);
  FrameAt(100);
  ASSERT_EQ(process->execContexts.size(), 2u);
  const CKelmExecutionContext& first = process->execContexts[0];
  const CKelmExecutionContext& second = process->execContexts[1];
  EXPECT_EQ(first.uiTimeMs, 10u);
  EXPECT_EQ(first.uiLastTimeMs, 5u);  // before the first call: the record's initial due
  EXPECT_TRUE(first.bFirstCall);
  EXPECT_EQ(second.uiTimeMs, 100u);
  // This is the time given to the previous run, 10, not the time at which that run ended, 40.
  EXPECT_EQ(second.uiLastTimeMs, 10u);
  EXPECT_FALSE(second.bFirstCall);
  EXPECT_EQ(second.processID, static_cast<ULong>(id));
  EXPECT_EQ(second.subID, 7);
  EXPECT_EQ(second.uiStartTimeMs, 5u);
  EXPECT_EQ(second.uiEndTimeMs, 9000u);
  EXPECT_EQ(second.uiPeriodMs, 0u);
  EXPECT_EQ(manager->GetFrameEndTime(), 130u);
}

TEST_F(ProcessTest, TheLagIsTheTimeBetweenTheTwoReadingsThatCloseAFrame) {
  auto process = Process("p");
  AddEveryFrame(process);
  // Every clock reading now costs 2 ms, so two readings in a row differ by exactly 2.
  clock.stepPerRead = 2;
  FrameAt(10);
  FrameAt(20);
  ASSERT_EQ(process->execContexts.size(), 2u);
  // No frame has closed before the first one, so its lag is 0; the second frame gets the 2 ms
  // measured at the end of the first.
  EXPECT_EQ(process->execContexts[0].iLagTimeMs, 0);
  EXPECT_EQ(process->execContexts[1].iLagTimeMs, 2);
}

TEST_F(ProcessTest, NullProcessesAreRefusedWithTheirTexts) {
  Long parent = AddEveryFrame(Process("parent"));
  EXPECT_EQ(ErrorOf([&] { manager->AddSubProcess(nullptr, parent, CPMExecEnv()); }),
            "ERROR initializating process : NULL SubProcess");
  EXPECT_EQ(ErrorOf([&] { manager->AddProcess(nullptr, CPMExecEnv()); }), "ERROR initializating process : NULL Process");
  FrameAt(10);
  EXPECT_THAT(TakeLog(), ElementsAre("parent.Init", "parent.Exec"));
}

TEST_F(ProcessTest, TheFinalShutdownShutsEveryProcessDownOnceAndRemovesThem) {
  auto perFrame = Process("perFrame"), timed = Process("timed"), sub = Process("sub"), killer = Process("killer");
  Long perFrameId = AddEveryFrame(perFrame);
  Long timedId = AddTimed(timed, 100);
  Long subId = manager->AddSubProcess(sub, perFrameId, CPMExecEnv());
  Long killerId = AddTimed(killer, 500);
  // What a process asks for while everything shuts down must not disturb the walk.
  killer->onShutdown = [&] {
    // timed comes after killer in the walk, so it has not been shut down when this kill arrives;
    // it must still get a single Shutdown.
    manager->KillProcess(timedId);
    // late must never log an Init, which a process added between frames does at once.
    manager->AddProcess(Process("late"), CPMExecEnv());
  };
  // Both timed processes are due at 0, and timed, added first, is the one served. Its due moves to
  // 100 while killer stays at 0, which puts killer first in the timed order.
  FrameAt(10);
  TakeLog();

  manager->ShutdownAll();
  // Per-frame processes first, then the timed ones in their order (the timed process ran and is due later).
  EXPECT_THAT(TakeLog(), ElementsAre("perFrame.Shutdown", "sub.Shutdown", "killer.Shutdown", "timed.Shutdown"));
  EXPECT_FALSE(manager->HasProcesses());
  for (Long id : {perFrameId, timedId, subId, killerId}) {
    EXPECT_EQ(manager->GetProcess(id), nullptr) << id;
    EXPECT_FALSE(HasUsage(id)) << id;
  }
  FrameAt(1000);
  EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(ProcessTest, AProcessMayKillItselfFromItsInitOrItsShutdown) {
  auto quitter = Process("quitter"), stubborn = Process("stubborn");
  // Runs before AddEveryFrame has returned, so quitterId is not set yet and the id has to come
  // from the context.
  quitter->onInit = [&](const CKelmExecutionContext& context) { manager->KillProcess(static_cast<Long>(context.processID)); };
  // lastContext already holds the context of this Shutdown, since the call is noted before the
  // hook runs. The nested kill must not lead to a second Shutdown.
  stubborn->onShutdown = [&] { manager->KillProcess(stubborn->lastContext.processID); };

  Long quitterId = AddEveryFrame(quitter);
  Long stubbornId = AddEveryFrame(stubborn);
  EXPECT_TRUE(manager->KillProcess(stubbornId));
  EXPECT_THAT(TakeLog(), ElementsAre("quitter.Init", "quitter.Shutdown", "stubborn.Init", "stubborn.Shutdown"));
  for (Long id : {quitterId, stubbornId}) {
    EXPECT_EQ(manager->GetProcess(id), nullptr) << id;
    EXPECT_FALSE(HasUsage(id)) << id;
  }
  EXPECT_FALSE(manager->HasProcesses());
}
