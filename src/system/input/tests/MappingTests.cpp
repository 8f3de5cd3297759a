// Logic events, the mappings that scripts write and the binds that keys run.
#include "TactorFixture.h"

namespace TactorTesting {
namespace {

using MappingTest = TactorTest;
const ListenerKey kListener = 0x7000;

TEST_F(MappingTest, LogicIdsCountFromZeroInOrderOfFirstUse) {
  StartTactor();
  // The refused call returns -1 but still creates the logic event, so "Fire" takes id 0 here. That
  // is why "Jump" gets 1 below although it is the first name registered with success.
  EXPECT_EQ(tactor->RegisterLogicEvent(kListener, "Fire"), -1) << "no such listener";
  tactor->AddListener(kListener);
  EXPECT_EQ(tactor->RegisterLogicEvent(kListener, "Jump"), 1);
  EXPECT_EQ(tactor->RegisterLogicEvent(kListener, "Fire"), 0) << "made by the call without a listener";
  EXPECT_EQ(tactor->RegisterLogicEvent(kListener, "Jump"), 1);
  EXPECT_STREQ(tactor->GetLogicEventName(0), "Fire");
  EXPECT_STREQ(tactor->GetLogicEventName(1), "Jump");
  // Ids 0 and 1 are in use, so 2 is the first id past the end; it and a negative id both answer
  // null instead of a name.
  EXPECT_EQ(tactor->GetLogicEventName(2), nullptr);
  EXPECT_EQ(tactor->GetLogicEventName(-1), nullptr);
  Core::CProperty& fire = Config().GetProperty("Tactor.LogicEvents.Fire");
  EXPECT_EQ(fire.GetValue<Long>(), 0);
  EXPECT_EQ(fire.GetAttributes(), 3);
}

TEST_F(MappingTest, MappedKeysFireTheirLogicEventAndUnassignedBindsNothing) {
  SetString("Tactor.MappedEvents.Space", "Fire");
  SetString("Tactor.MappedEvents.MouseLBtn", "Fire");
  SetString("Tactor.MappedEvents.Unassigned", "Nothing");
  SetString("Tactor.MappedEvents.NoSuchKey", "Ghost");
  StartTactor();
  // "Ghost" is mapped only from a key name that does not exist, and "Nothing" only from
  // "Unassigned". Listening to both shows that neither reaches the listener, whatever is pressed.
  std::vector<Long> ids = Listen(kListener, {"Fire", "Nothing", "Ghost"});
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_TRUE(Config().ExistProperty("Tactor.LogicEvents.Nothing"));
  Inject::InjectKey("Space", true, 1010);
  Inject::InjectKey("Space", false, 1020);
  Inject::InjectMouseButton(1, true, 1030);
  Inject::InjectMouseButton(1, false, 1040);
  Inject::InjectKey("Escape", true, 1050);  // unmapped
  // The clock starts at 1000, so this moves it to 1100, past the last injected stamp of 1050,
  // before the frame reads the input.
  clock.Advance(100);
  Frame();
  std::vector<LogicEvent> events = PopAll(kListener, clock.native);
  ASSERT_EQ(events.size(), 2u);
  for (const LogicEvent& event : events) {
    EXPECT_EQ(event.eventID, ids[0]);
    EXPECT_EQ(event.state, eStateReleased);
    // The value of a released key is the time it was held: 1020 - 1010 for Space and 1040 - 1030
    // for the mouse button. Both keys share one logic id, yet each reports its own event.
    EXPECT_EQ(event.value, 10);
    EXPECT_STREQ(event.eventName, "Fire");
  }
  EXPECT_EQ(events[0].timeStamp, 1020u);
  EXPECT_EQ(events[1].timeStamp, 1040u);
}

TEST_F(MappingTest, ALaterMappingOfAKeyReplacesItsEarlierOne) {
  StartTactor();
  std::vector<Long> ids = Listen(kListener, {"Fire", "Jump"});
  tactor->MapEvent("Space", "Fire");
  tactor->MapEvent("Space", "Jump");
  tactor->MapEvent("NoSuchKey", "Fire");
  Inject::InjectKey("Space", true, 1010);
  clock.Advance(100);
  Frame();
  std::vector<LogicEvent> events = PopAll(kListener, clock.native);
  // Space is still down, so its press gives one event. A second one would mean that the "Fire"
  // mapping had survived or that the unknown key name had been bound to something.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].eventID, ids[1]);
}

TEST_F(MappingTest, LoadMappingsWithoutTheDomainLeavesItEmpty) {
  StartTactor();
  // Starting the system creates the domain even with no mappings set; without that, the removal
  // below would prove nothing.
  ASSERT_NE(Config().FindSubDomain("Tactor.MappedEvents"), nullptr);
  Config().RemoveSubDomain("Tactor.MappedEvents");
  tactor->LoadMappings();
  Core::CPropertyDomain* mapped = Config().FindSubDomain("Tactor.MappedEvents");
  ASSERT_NE(mapped, nullptr);
  EXPECT_TRUE(mapped->GetPropertyIterator().End());
}

// Keys named with a dot cannot be reached through a dotted key: they are found in their domain.
TEST_F(MappingTest, KeysNamedWithADotAreMappedAndBound) {
  StartTactor();
  std::vector<Long> ids = Listen(kListener, {"Dot", "PadDot"});
  tactor->MapEvent(".", "Dot");
  tactor->MapEvent("Numpad.", "PadDot");
  auto* binds = new Core::CPropertyDomain("ActionBinds");
  Config().FindSubDomain("Tactor")->AddSubDomain(binds);
  // The parent domain holds its own reference, so the creator's can be dropped here and the
  // pointer still used on the next line.
  binds->Release();
  // This bind is added after the start and still runs, so binds take effect without a reload.
  binds->AddProperty(".", std::string("Test.iDots = 1"), Core::CProperty::eNone);
  Inject::InjectKey(".", true, 1010);
  // Injection has its own key names: "Keypad ." here is the key that mappings call "Numpad.".
  Inject::InjectKey("Keypad .", true, 1020);
  clock.Advance(100);
  Frame();
  std::vector<LogicEvent> events = PopAll(kListener, clock.native);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].eventID, ids[0]);
  EXPECT_EQ(events[1].eventID, ids[1]);
  EXPECT_EQ(console->lines, (std::vector<std::string>{"ExecLine Test.iDots = 1"}));
}

TEST_F(MappingTest, ABoundKeyRunsItsLineWhenItGoesDown) {
  SetString("Tactor.ActionBinds.F1", "Test.iValue = 1");
  SetString("Tactor.ActionBinds.MouseRBtn", "Kernel.Log right");
  SetString("Tactor.ActionBinds.F2", std::string(2000, 'x'));
  StartTactor();
  Inject::InjectKey("F1", true, 1010);
  Inject::InjectKey("F1", false, 1020);
  Inject::InjectMouseButton(3, true, 1030);  // bound, not mapped
  Inject::InjectKey("F2", true, 1040);
  clock.Advance(100);
  Frame();
  ASSERT_EQ(console->lines.size(), 3u);
  EXPECT_EQ(console->lines[0], "ExecLine Test.iValue = 1");
  // A long line is cut to 1008 characters and marked with "[...]". With the nine characters of
  // "ExecLine " in front, the command receives 1022 in all.
  EXPECT_EQ(console->lines[1], "ExecLine " + std::string(1008, 'x') + "[...]");
  EXPECT_EQ(console->lines[2], "ExecLine Kernel.Log right") << "the mouse is read after the keyboard";
}

TEST_F(MappingTest, ABindIsSkippedWhenExecLineIsNoCommand) {
  SetString("Tactor.ActionBinds.F1", "Test.iValue = 1");
  StartTactor();
  // Emptied after the start, so the press must find the null at run time; a command remembered
  // from the start would still have recorded the line. TearDown puts the real command back.
  Config().GetProperty("ExecLine").SetValue<ICommon*>(nullptr);
  Inject::InjectKey("F1", true, 1010);
  clock.Advance(100);
  Frame();
  EXPECT_TRUE(console->lines.empty());
}

}  // namespace
}  // namespace TactorTesting
