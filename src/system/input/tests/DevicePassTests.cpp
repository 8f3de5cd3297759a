// The passes over the devices: records and states become events, with their times and binds.
#include <set>

#include "TactorFixture.h"

namespace TactorTesting {
namespace {

// Feeds injected key, mouse and controller input through an update and checks which events a
// listener pops, with which times and values, and which bound command lines ran. Mappings and
// binds go into the configuration before the input system starts. A fixture frame sets both test
// clocks, updates and pops at the same moment, counted from the given origin. Buffered records
// keep their own times, moved to the native clock, while states read from a device are stamped in
// the update. After a buffer overflow the keyboard and mouse events also draw on the device's
// state.
const ListenerKey kListener = 0x7000;

class PassTest : public TactorTest {
protected:
  void Start(const std::vector<std::pair<const char*, const char*>>& mappings) {
    for (const auto& [key, logic] : mappings) SetString((std::string("Tactor.MappedEvents.") + key).c_str(), logic);
    StartTactor();
  }
  // Takes `now` on the native clock, but update and pop both get it counted from the origin: now
  // 1100 with origin 1050 updates and pops at 50. Popping at the update's own time makes what the
  // update queued due in the same frame.
  std::vector<LogicEvent> FrameAt(ULong now, ULong sysIniTimeMs = 0) {
    clock.native = clock.tick = now;
    tactor->Update(now - sysIniTimeMs, sysIniTimeMs);
    return PopAll(kListener, now - sysIniTimeMs);
  }
};

TEST_F(PassTest, RecordsFromBeforeTheClocksOriginAreSkippedWithTheirBinds) {
  SetString("Tactor.ActionBinds.Space", "Test.iShots = 1");
  Start({{"Space", "Fire"}});
  Listen(kListener, {"Fire"});
  // With the origin at 1050, the records at 1010 and 1020 fall before it and the one at 1060
  // becomes time 10. The single console line shows that the first press did not run its bind
  // either.
  Inject::InjectKey("Space", true, 1010);
  Inject::InjectKey("Space", false, 1020);
  Inject::InjectKey("Space", true, 1060);
  std::vector<LogicEvent> events = FrameAt(1100, /*sysIniTimeMs=*/1050);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].state, eStateStartPress);
  EXPECT_EQ(events[0].timeStamp, 10u) << "on the process manager's clock";
  EXPECT_EQ(console->lines.size(), 1u);
}

// The offset comes from two clock reads, which a millisecond turning between them puts off by one
// either way. Input made at the very start of the first frame reaches the listener in that frame,
// stamped with its time, and its binds run.
TEST_F(PassTest, InputOfTheFirstFrameIsDeliveredInItWhicheverWayTheOffsetWasReadOff) {
  struct Case {
    const char* skew;
    ULong tickRead;
    ULong nativeRead;
  };
  // With the first pair the offset is one too large, so a record at 5000 lands on 5001, after the
  // frame. With the second it is one too small and lands on 4999, before the origin. Both have to
  // come out as time 0.
  const Case cases[] = {
      {"native turned between the reads: records placed a millisecond late", 1000, 1001},
      {"the tick turned first: records placed a millisecond early", 1001, 1000},
  };
  for (const Case& c : cases) {
    // The reads must be set before the start, because the offset is taken there and kept.
    clock.tick = c.tickRead;
    clock.native = c.nativeRead;
    SetString("Tactor.ActionBinds.Space", "Test.iShots = 1");  // the input system's shutdown removes it
    Start({{"Space", "Fire"}, {"MouseLBtn", "Grab"}});
    std::vector<Long> ids = Listen(kListener, {"Fire", "Grab"});
    clock.tick = clock.native = 5000;  // the clocks agree from here on
    Inject::InjectKey("Space", true, 5000);
    Inject::InjectMouseButton(1, true, 5000);  // the left button
    tactor->Update(0, /*sysIniTimeMs=*/5000);
    std::vector<LogicEvent> events = PopAll(kListener, 0);
    ASSERT_EQ(events.size(), 2u) << c.skew;
    for (std::size_t n = 0; n < 2; ++n) {
      EXPECT_EQ(events[n].eventID, ids[n]) << c.skew;
      EXPECT_EQ(events[n].state, eStateStartPress) << c.skew;
      EXPECT_EQ(events[n].timeStamp, 0u) << c.skew;
    }
    EXPECT_EQ(console->lines.size(), 1u) << c.skew;
    // Each case needs a fresh input system, since the next offset is taken only when a new one
    // starts.
    tactor->Shutdown();
    tactor = nullptr;
    console->lines.clear();
  }
}

// The frame's time is taken before the update runs: states the update reads later are stamped with
// the frame's time, so that the frame's listeners get them.
TEST_F(PassTest, StatesReadAfterTheFramesTimeWasTakenAreStampedWithIt) {
  Platform::ControllerLayout pad{"Pad", 2, 0, 2};
  controllers.Attach(pad);
  Platform::ControllerReading pressed;
  pressed.buttons[0] = 1;
  controllers.Set(0, pressed);
  Start({{"JoysBtn0", "Fire"}, {"C", "Third"}});
  std::vector<Long> ids = Listen(kListener, {"Fire", "Third"});
  // These 64 records fill the keyboard's buffer. A has no mapping, so they produce no events of
  // their own and leave the two mapped inputs as the whole result.
  for (ULong n = 0; n < 64; ++n) Inject::InjectKey("A", n % 2 == 0, 1002 + n);
  Inject::InjectKey("C", true, 1090);  // lost in the overflow: the keyboard's state has it
  // The clocks stand 3 ms past the frame's time of 1100. A state stamped 1103 would not yet be due
  // for a pop at 1100 and would slip into a later frame.
  clock.native = clock.tick = 1103;
  tactor->Update(1100, 0);
  std::vector<LogicEvent> events = PopAll(kListener, 1100);
  ASSERT_EQ(events.size(), 2u);
  // A set, because both events carry the same time and their order is not part of what is tested.
  std::set<Long> delivered;
  for (const LogicEvent& event : events) {
    delivered.insert(event.eventID);
    EXPECT_EQ(event.timeStamp, 1100u);
  }
  EXPECT_EQ(delivered, std::set<Long>(ids.begin(), ids.end()));
}

TEST_F(PassTest, RecordTimesMoveFromTheDeviceTickToTheNativeClock) {
  clock.tick = 500000;  // the device tick runs apart from native time
  Start({{"Space", "Fire"}});
  Listen(kListener, {"Fire"});
  Inject::InjectKey("Space", true, 500000 + 30);
  Inject::InjectKey("Space", false, 500000 + 70);
  // Native time moves on while the tick stays at 500000. The records still land on 1030 and 1070,
  // which is the offset taken at the start (native 1000 against tick 500000); one read during this
  // frame would put them 100 later.
  clock.native += 100;
  tactor->Update(1100 - 200, 200);
  std::vector<LogicEvent> events = PopAll(kListener, 1000);
  ASSERT_EQ(events.size(), 1u);
  // Press and release fall into one frame and merge into one event with the release's time: 1070
  // less the origin 200 is 870. The value is the time held, 70 - 30 = 40.
  EXPECT_EQ(events[0].timeStamp, 1000u + 70 - 200);
  EXPECT_EQ(events[0].value, 40);
}

TEST_F(PassTest, AKeyboardOverflowReportsTheKeysThatAreDownNow) {
  Start({{"A", "Left"}, {"B", "Right"}, {"C", "Third"}});
  std::vector<Long> ids = Listen(kListener, {"Left", "Right", "Third"});
  Inject::InjectKey("B", true, 1001);
  for (ULong n = 0; n < 64; ++n) Inject::InjectKey("A", n % 2 == 0, 1002 + n);  // 65 records: one lost
  Inject::InjectKey("C", true, 1090);  // lost too, but the state has it
  std::vector<LogicEvent> events = FrameAt(1100);
  // Events pop in time order, so each later one overwrites the earlier and the map ends with the
  // last state of each id. Left is not checked, as A's own records are what overflowed the buffer.
  std::map<Long, EventState> last;
  for (const LogicEvent& event : events) last[event.eventID] = event.state;
  EXPECT_EQ(last[ids[1]], eStateStartPress);
  EXPECT_EQ(last[ids[2]], eStateStartPress) << "from the state read after the overflow";
  // The A records end at 1065 at the latest, so a last event at 1100 can only come from the state
  // read.
  EXPECT_EQ(events.back().timeStamp, 1100u) << "state events carry the time of the read";
}

TEST_F(PassTest, TheMouseGivesMotionAndButtonsAndAStillMouseGivesNothing) {
  Start({{"MouseXAxis", "TurnX"}, {"MouseYAxis", "TurnY"}, {"MouseWheel", "Zoom"}, {"MouseMBtn", "Grab"}});
  std::vector<Long> ids = Listen(kListener, {"TurnX", "TurnY", "Zoom", "Grab"});
  // A motion record with no movement on either axis must not produce events of value 0. After an
  // overflow the opposite holds, as the next test shows.
  Inject::InjectMouseMotion(0, 0, 1005);
  EXPECT_TRUE(FrameAt(1010).empty());
  Inject::InjectMouseMotion(3, -2, 1020);
  Inject::InjectMouseWheel(-1, 1030);
  Inject::InjectMouseButton(2, true, 1040);
  std::vector<LogicEvent> events = FrameAt(1100);
  ASSERT_EQ(events.size(), 4u);
  struct Case {
    Long id;
    EventType type;
    EventState state;
    Long value;
  };
  // One motion record yields two events, X before Y, with the same time. A wheel step of -1
  // arrives as -120. The button's value is the time it has been down at the pop: 1100 - 1040 = 60.
  const Case cases[] = {{ids[0], eTypeAnalogic, eStateNone, 3},
                        {ids[1], eTypeAnalogic, eStateNone, -2},
                        {ids[2], eTypeAnalogic, eStateNone, -120},
                        {ids[3], eTypeDigital, eStateStartPress, 60}};
  for (std::size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(events[n].eventID, cases[n].id) << n;
    EXPECT_EQ(events[n].type, cases[n].type) << n;
    EXPECT_EQ(events[n].state, cases[n].state) << n;
    EXPECT_EQ(events[n].value, cases[n].value) << n;
  }
}

TEST_F(PassTest, AfterAMouseOverflowTheAxesComeFromTheStateAlsoWhenStill) {
  Start({{"MouseXAxis", "TurnX"}, {"MouseWheel", "Zoom"}, {"MouseLBtn", "Fire"}});
  std::vector<Long> ids = Listen(kListener, {"TurnX", "Zoom", "Fire"});
  // One record more than the mouse buffer's 256. Dividing by four packs the times into 1001 to
  // 1065, so that all of them lie before the frame at 1100.
  for (ULong n = 0; n < 257; ++n) Inject::InjectMouseButton(1, n % 2 == 0, 1001 + n / 4);
  std::vector<LogicEvent> events = FrameAt(1100);
  // The button records give digital events in the same list; only the axis events are of interest
  // here.
  std::vector<LogicEvent> axes;
  for (const LogicEvent& event : events) {
    if (event.type == eTypeAnalogic) axes.push_back(event);
  }
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_EQ(axes[0].eventID, ids[0]);
  // No motion was injected at all, yet each mapped axis reports 0 once its value comes from the
  // state instead of from records.
  EXPECT_EQ(axes[0].value, 0);
  EXPECT_EQ(axes[1].eventID, ids[1]);
  EXPECT_EQ(axes[1].value, 0);
  EXPECT_EQ(axes[0].timeStamp, 1100u);
}

TEST_F(PassTest, NothingIsReadWhileInactiveAndWhatWaitedIsDroppedOnActivation) {
  Start({{"Space", "Fire"}, {"MouseXAxis", "Turn"}});
  Listen(kListener, {"Fire", "Turn"});
  tactor->SetActive(false);
  // The input system has been deactivated, so this press has no acquired keyboard to buffer it and
  // must not turn up later.
  Inject::InjectKey("Space", true, 1010);
  EXPECT_TRUE(FrameAt(1100).empty());
  // Acquired by hand, so that the keyboard buffers while the input system does not read.
  ASSERT_EQ(tactor->Devices().Keyboard()->Acquire(), Platform::InputResults::Ok);
  Inject::InjectMouseMotion(5, 0, 1110);
  Inject::InjectKey("Space", false, 1120);
  // Activation throws away what the keyboard buffered since it was acquired by hand. Without that,
  // the release at 1120 would surface as input of the new active period.
  tactor->Exec("OnFocus true");
  EXPECT_TRUE(FrameAt(1200).empty()) << "what the devices buffered meanwhile is dropped";
  Inject::InjectMouseMotion(6, 0, 1210);
  std::vector<LogicEvent> events = FrameAt(1300);
  ASSERT_EQ(events.size(), 1u);
  // A value of 6 rather than 11 shows that the motion of 5 made while inactive was not added to
  // the new one.
  EXPECT_EQ(events[0].value, 6);
}

// The controller pass measures the time since the previous read on the native clock.
TEST_F(PassTest, AVirtualControllersValuesAreItsStateOverFiftyTimesTheSecondsElapsed) {
  Platform::SetControllerBackEnd(nullptr);
  int stick = Inject::AttachVirtualController(6, 4, 2);
  ASSERT_GE(stick, 0);
  Inject::SetVirtualAxis(stick, 0, 32767);
  Inject::SetVirtualAxis(stick, 1, -16384);
  Inject::SetVirtualHat(stick, 0, Platform::kHatRight);
  Inject::SetVirtualButton(stick, 2, true);
  SetString("Tactor.ActionBinds.JoysBtn2", "Test.iJump = 1");
  Start({{"JoysXAxis", "X"}, {"JoysYAxis", "Y"}, {"JoysPOV0", "Pov"}, {"JoysPOV1", "Pov1"}, {"JoysBtn2", "Jump"}});
  std::vector<Long> ids = Listen(kListener, {"X", "Y", "Pov", "Pov1", "Jump"});
  // Compared with the returned index plus one rather than with 1, so controllers that were already
  // there do not upset the count.
  ASSERT_EQ(tactor->Devices().ControllerCount(), static_cast<ULong>(stick) + 1);
  std::vector<LogicEvent> events = FrameAt(clock.native + 250);
  // Looked up by id, so the test does not depend on the order in which the controller's inputs are
  // queued.
  std::map<Long, LogicEvent> byId;
  for (const LogicEvent& event : events) byId[event.eventID] = event;
  // Full deflection of 32767 reads as 5000 and the half deflection of -16384 as -2500. The frame
  // is 250 ms long, hence the factor 0.25.
  EXPECT_EQ(byId[ids[0]].value, 25) << "5000 / 50 * 0.25";
  EXPECT_EQ(byId[ids[1]].value, -12) << "-2500 / 50 * 0.25, truncated";
  EXPECT_EQ(byId[ids[2]].value, 45) << "9000 / 50 * 0.25";
  // 4294967295 / 50 * 0.25 is 21474836.475, cut to a whole number. A signed reading would have
  // made it -1 and the result 0.
  EXPECT_EQ(byId[ids[3]].value, 21474836) << "centred: 0xFFFFFFFF read unsigned";
  EXPECT_EQ(byId[ids[4]].state, eStateStartPress);
  // Two more frames without any new input: the bind of a held controller button runs from the
  // state at every update, giving three lines in all.
  FrameAt(clock.native + 100);
  FrameAt(clock.native + 100);
  EXPECT_EQ(console->lines, std::vector<std::string>(3, "ExecLine Test.iJump = 1")) << "a held button, every update";
  // Done here instead of being left to the tear-down, so that the input system lets go of the
  // controller before it is detached.
  tactor->Shutdown();
  tactor = nullptr;
  Inject::DetachVirtualControllers();
}

TEST_F(PassTest, AControllerThatCannotBeReadEndsThePassButKeepsWhatWasQueued) {
  Platform::ControllerLayout pad{"Pad", 2, 0, 2};
  controllers.Attach(pad);
  controllers.Attach(pad);
  Platform::ControllerReading pressed;
  pressed.buttons[0] = 1;
  controllers.Set(0, pressed);
  Start({{"JoysBtn0", "Fire"}, {"Space", "Key"}});
  std::vector<Long> ids = Listen(kListener, {"Fire", "Key"});
  // Unplugged only after the start, so both controllers were set up and the second one fails when
  // the pass comes to it.
  controllers.Unplug(1);
  Inject::InjectKey("Space", true, clock.native + 10);
  std::vector<LogicEvent> events = FrameAt(clock.native + 100);
  ASSERT_EQ(events.size(), 2u);
  // The key's record is stamped 10 ms into the frame and the controller's state at its end, so the
  // key pops first although both were queued by one update.
  EXPECT_EQ(events[0].eventID, ids[1]);
  EXPECT_EQ(events[1].eventID, ids[0]) << "from the first controller";
}

// A centred point of view over a long frame makes a product beyond 32 bits: it is held at the limit.
TEST_F(PassTest, AControllerValueBeyondThirtyTwoBitsIsHeldAtTheLimit) {
  controllers.Attach({"Pad", 1, 1, 0});
  Platform::ControllerReading left;
  left.axes[0] = -32768;
  controllers.Set(0, left);
  Start({{"JoysPOV0", "Pov"}, {"JoysXAxis", "X"}});
  std::vector<Long> ids = Listen(kListener, {"Pov", "X"});
  // Sixty seconds since the last read multiply the centred value far past the range: 4294967295 /
  // 50 * 60 is about 5.15 billion, while a Long ends at 2147483647.
  std::vector<LogicEvent> events = FrameAt(clock.native + 60000);
  std::map<Long, Long> values;
  for (const LogicEvent& event : events) values[event.eventID] = event.value;
  EXPECT_EQ(values[ids[0]], INT32_MAX);
  EXPECT_EQ(values[ids[1]], -6000) << "-5000 / 50 * 60 stays within range";
}

TEST_F(PassTest, AtMostTenControllersAreSetUp) {
  // Two more than the limit, and starting still succeeds: the surplus controllers are left out
  // rather than treated as an error.
  for (int n = 0; n < 12; ++n) controllers.Attach({"Pad", 2, 1, 4});
  StartTactor();
  EXPECT_EQ(tactor->Devices().ControllerCount(), 10u);
}

TEST_F(PassTest, DevicesCooperateAsTheirUseNeeds) {
  controllers.Attach({"Pad", 2, 1, 4});
  struct Case {
    bool debugMouse;
    std::uint32_t mouseLevel;
  };
  for (const Case& c : {Case{false, 10}, Case{true, 5}}) {
    // Added before the start, because the cooperative levels are set while the devices are being
    // set up. Only the mouse's level depends on this property; the other expectations are the same
    // in both cases.
    if (c.debugMouse) Config().AddProperty("Tactor.bDebugMouse", true, Core::CProperty::eNone);
    StartTactor();
    EXPECT_EQ(tactor->Devices().Mouse()->GetCooperativeLevel(), c.mouseLevel);
    EXPECT_EQ(tactor->Devices().Keyboard()->GetCooperativeLevel(), 10u);
    EXPECT_EQ(tactor->Devices().Controller(0)->GetCooperativeLevel(), 9u);
    // The overflow tests above rely on these sizes: they inject 65 key records and 257 button
    // records, one more than fits. A change of either size needs those counts changed too.
    EXPECT_EQ(tactor->Devices().Keyboard()->GetBufferSize(), 64u);
    EXPECT_EQ(tactor->Devices().Mouse()->GetBufferSize(), 256u);
    EXPECT_EQ(tactor->Devices().KeyboardCaps().size, 44u);
    tactor->Shutdown();
    tactor = nullptr;
  }
}

}  // namespace
}  // namespace TactorTesting
