// Listeners' queues: presses merged per listener, held keys reported once per pass, time order.
#include "TactorFixture.h"
#include "listeners/ListenerQueues.h"

namespace TactorTesting {
namespace {

// Checks how a listener's queue merges, holds back and orders events, mostly through the running
// input system and at the end on the queue class and event record alone. The fixture maps a key
// and a mouse axis and subscribes one listener to both. A frame sets the clocks, updates and then
// pops until nothing is due. A held key goes back into the queue after each pass with the pass's
// time, so its next value counts from there.
const ListenerKey kListener = 0x7000;
const ListenerKey kOther = 0x7001;

struct Expected {
  EventState state;
  Long value;
  ULong timeStamp;
};

// Compares state, value and time but not the event id. The size is asserted first so that the loop
// cannot index past the popped events; a failure there leaves this helper only, and the calling
// test goes on.
void ExpectEvents(const std::vector<LogicEvent>& events, const std::vector<Expected>& expected, const char* what) {
  ASSERT_EQ(events.size(), expected.size()) << what;
  for (std::size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(events[n].state, expected[n].state) << what << " #" << n;
    EXPECT_EQ(events[n].value, expected[n].value) << what << " #" << n;
    EXPECT_EQ(events[n].timeStamp, expected[n].timeStamp) << what << " #" << n;
  }
}

class QueueTest : public TactorTest {
protected:
  void SetUp() override {
    TactorTest::SetUp();
    // The mappings must exist before the start that loads them. Listen gives the ids in the order
    // of the names, so ids[0] is Fire and ids[1] is Turn.
    SetString("Tactor.MappedEvents.Space", "Fire");
    SetString("Tactor.MappedEvents.MouseXAxis", "Turn");
    StartTactor();
    ids = Listen(kListener, {"Fire", "Turn"});
  }
  // A frame at `now`: the update, then the listener's pass.
  std::vector<LogicEvent> FrameAt(ULong now) {
    clock.native = clock.tick = now;
    Frame();
    return PopAll(kListener, now);
  }
  std::vector<Long> ids;
};

TEST_F(QueueTest, DownAndUpWithinOneFramePopAsOneReleasedEvent) {
  Inject::InjectKey("Space", true, 1010);
  Inject::InjectKey("Space", false, 1045);
  // The value is the time held, 1045 - 1010 = 35, and the event carries the time of the release.
  ExpectEvents(FrameAt(1100), {{eStateReleased, 35, 1045}}, "first frame");
  ExpectEvents(FrameAt(1200), {}, "nothing stays");
}

TEST_F(QueueTest, AKeyHeldOverSeveralPassesIsReportedOncePerPass) {
  Inject::InjectKey("Space", true, 1010);
  // The first report keeps the time of the press: 1100 - 1010 = 90. Each later one runs from the
  // previous pass: 1150 - 1100 = 50, then 1230 - 1150 = 80. The release closes the last stretch
  // with 1260 - 1230 = 30, so the values add up to the 250 ms held.
  ExpectEvents(FrameAt(1100), {{eStateStartPress, 90, 1010}}, "pass 1");
  ExpectEvents(FrameAt(1150), {{eStatePressed, 50, 1100}}, "pass 2");
  ExpectEvents(FrameAt(1230), {{eStatePressed, 80, 1150}}, "pass 3");
  Inject::InjectKey("Space", false, 1260);
  ExpectEvents(FrameAt(1300), {{eStateEndPress, 30, 1260}}, "release");
  ExpectEvents(FrameAt(1400), {}, "after");
}

TEST_F(QueueTest, TheSecondPopOfALoneHeldKeyAnswersFalseAndClearsTheVisitedFlag) {
  Inject::InjectKey("Space", true, 1010);
  FrameAt(1100);
  LogicEvent event;
  ASSERT_TRUE(tactor->PopEvent(kListener, 1150, &event));
  EXPECT_EQ(event.state, eStatePressed);
  // The key was put back by the pop before and marked as visited. Meeting it again ends the pass;
  // otherwise a loop that pops until false would never finish while a key is down.
  EXPECT_FALSE(tactor->PopEvent(kListener, 1150, &event));
  ASSERT_TRUE(tactor->PopEvent(kListener, 1150, &event)) << "the flag was cleared: a new pass";
  // The new pass is at the same time as the last one, so no time has been added: 1150 - 1150 = 0.
  EXPECT_EQ(event.value, 0);
  EXPECT_FALSE(event.visited) << "the popped copy";
}

TEST_F(QueueTest, AnEventStampedAfterThePassWaitsForALaterPass) {
  Inject::InjectKey("Space", true, 1010);
  Inject::InjectKey("Space", false, 1020);
  clock.native = clock.tick = 1100;
  Frame();
  // The press at 1010 is already past, but it was merged with the release into one event at 1020,
  // and that time decides.
  ExpectEvents(PopAll(kListener, 1015), {}, "not due");
  ExpectEvents(PopAll(kListener, 1020), {{eStateReleased, 10, 1020}}, "due");
}

TEST_F(QueueTest, ADisabledListenerKeepsItsQueueAndGetsNothingNew) {
  Inject::InjectKey("Space", true, 1010);
  Inject::InjectKey("Space", false, 1020);
  clock.native = clock.tick = 1100;
  Frame();
  tactor->EnableListener(kListener, false);
  Inject::InjectMouseMotion(7, 0, 1110);
  clock.native = clock.tick = 1200;
  Frame();
  tactor->EnableListener(kListener, true);
  // The second call must not enter the listener in the active list again, or the motion of 3 would
  // be queued twice and the size check would fail.
  tactor->EnableListener(kListener, true);
  Inject::InjectMouseMotion(3, 0, 1210);
  clock.native = clock.tick = 1300;
  Frame();
  std::vector<LogicEvent> events = PopAll(kListener, 1300);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].state, eStateReleased) << "kept while disabled";
  EXPECT_EQ(events[1].eventID, ids[1]);
  EXPECT_EQ(events[1].value, 3) << "the motion while disabled never arrived, and the new one arrived once";
}

TEST_F(QueueTest, AddingAListenerAgainEmptiesItAndKeepsItOnceInTheActiveList) {
  Inject::InjectMouseMotion(4, 0, 1010);
  clock.native = clock.tick = 1100;
  Frame();
  tactor->AddListener(kListener);
  ExpectEvents(PopAll(kListener, 1100), {}, "emptied");
  // The same name gives the same id as before, so ids a caller has stored stay usable.
  EXPECT_EQ(tactor->RegisterLogicEvent(kListener, "Turn"), ids[1]);
  Inject::InjectMouseMotion(5, 0, 1110);
  ExpectEvents(FrameAt(1200), {{eStateNone, 5, 1110}}, "delivered once");
}

TEST_F(QueueTest, AnUnsubscribedIdIsNoLongerDeliveredButWhatIsQueuedStays) {
  Inject::InjectMouseMotion(4, 0, 1010);
  clock.native = clock.tick = 1100;
  Frame();
  tactor->UnregisterLogicEvent(kListener, ids[1]);
  Inject::InjectMouseMotion(6, 0, 1110);
  // Only the motion of 4 comes out. Unsubscribing stops new deliveries and leaves the queue alone,
  // while removing the listener, below, ends popping altogether.
  ExpectEvents(FrameAt(1200), {{eStateNone, 4, 1010}}, "queued before");
  tactor->RemoveListener(kListener);
  LogicEvent event;
  EXPECT_FALSE(tactor->PopEvent(kListener, 1200, &event));
}

TEST_F(QueueTest, LosingTheFocusEndsHeldKeysAndDropsMotionForEveryListener) {
  Listen(kOther, {"Fire"});
  tactor->EnableListener(kOther, false);
  Inject::InjectKey("Space", true, 1010);
  Inject::InjectMouseMotion(2, 0, 1020);
  clock.native = clock.tick = 1100;
  // Enabled just for the update, so that its queue holds the press and the motion, then disabled
  // again before the focus is lost.
  tactor->EnableListener(kOther, true);
  Frame();
  tactor->EnableListener(kOther, false);
  tactor->Exec("OnFocus false");
  // The pending press turns into an end with value 0 and keeps its time of 1010. The motion of 2
  // is gone, since only the one event is left.
  ExpectEvents(PopAll(kListener, 1100), {{eStateEndPress, 0, 1010}}, "listener");
  ExpectEvents(PopAll(kOther, 1100), {{eStateEndPress, 0, 1010}}, "disabled listener");
  EXPECT_EQ(windowFocus->lines, (std::vector<std::string>{"OnFocus false"}));
}

// A held key taken back while every other queued event is later goes behind them in the queue,
// so that the next pass returns them in time order.
TEST_F(QueueTest, AHeldKeyTakenBackKeepsTheQueueInTimeOrder) {
  Inject::InjectKey("Space", true, 1010);
  Inject::InjectMouseMotion(9, 0, 1150);
  clock.native = clock.tick = 1200;
  Frame();
  // At 1100 the motion of 1150 is not yet due, so only the press pops. The key goes back stamped
  // 1100 while the later motion is still waiting.
  std::vector<LogicEvent> first = PopAll(kListener, 1100);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].state, eStateStartPress);
  std::vector<LogicEvent> second = PopAll(kListener, 1200);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].state, eStatePressed);
  EXPECT_EQ(second[0].timeStamp, 1100u);
  EXPECT_EQ(second[1].eventID, ids[1]);
  EXPECT_EQ(second[1].timeStamp, 1150u);
}

TEST(FrameQueue, EventsQueueInTimeOrderAcrossAWrapOfTheClock) {
  CListenerQueues queues;
  // Times are compared by their distance across the wrap: 5 comes 21 ms after 0xFFFFFFF0, not far
  // before it. The order is therefore 0xFFFFFFF0, 0xFFFFFFFF, 5, 5, 7, which is the ids 1, 3, 0,
  // 4, 2.
  const ULong stamps[] = {5, 0xFFFFFFF0u, 7, 0xFFFFFFFFu, 5};
  for (Long n = 0; n < 5; ++n) {
    LogicEvent event;
    event.eventID = n;
    event.timeStamp = stamps[n];
    queues.QueueFrameEvent(event);
  }
  std::vector<Long> order;
  for (const LogicEvent& event : queues.FrameQueue()) order.push_back(event.eventID);
  EXPECT_EQ(order, (std::vector<Long>{1, 3, 0, 4, 2})) << "equal times stay in arrival order";
}

TEST(LogicEventRecord, SameMeansTheSameIdAndEarlierSurvivesTheWrap) {
  LogicEvent before;
  before.eventID = 3;
  before.timeStamp = 0xFFFFFFF0u;
  LogicEvent after;
  after.eventID = 3;
  // Smaller as a plain number but 32 ms later, as the clock wraps in between.
  after.timeStamp = 0x10;
  after.value = 99;
  after.state = eStateEndPress;
  // Equality looks at the id alone; time, value and state all differ here. Two events can thus be
  // equal and still ordered by time, so neither test may stand in for the other.
  EXPECT_TRUE(before == after);
  EXPECT_TRUE(before < after);
  EXPECT_FALSE(after < before);
  after.eventID = 4;
  EXPECT_FALSE(before == after);
}

}  // namespace
}  // namespace TactorTesting
