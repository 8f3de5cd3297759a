// The physical vocabulary: key names as published for scripts, and the device codes the passes
// look up.
#include "TactorFixture.h"
#include "events/PhysicEventTable.h"

namespace TactorTesting {
namespace {

using VocabularyTest = TactorTest;

TEST_F(VocabularyTest, KeyNamesArePublishedWithTheirIds) {
  StartTactor();
  // Names such as "." and "Numpad." contain the separator of dotted keys, so the names are looked
  // up in the domain itself.
  Core::CPropertyDomain* physic = Config().FindSubDomain("Tactor.PhysicEvents");
  ASSERT_NE(physic, nullptr);
  struct Case {
    const char* name;
    Long id;
  };
  // Many cases sit on the edges between devices: 144 is the last key and 145 the first mouse
  // button, 155 the wheel and 156 the first joystick axis, 199 the last joystick button.
  const Case cases[] = {{"Unassigned", 0},   {"Escape", 1},      {"0", 11},          {"`", 41},
                        {".", 52},           {"Numpad.", 83},    {"<", 84},          {"NumpadEnter", 96},
                        {"Intro", 106},      {"RightCtrl", 107}, {"UpArrow", 121},   {"MediaSelect", 144},
                        {"MouseLBtn", 145},  {"MouseMBtn", 147}, {"MouseBtnE", 152}, {"MouseWheel", 155},
                        {"JoysXAxis", 156},  {"JoysPOV3", 167},  {"JoysBtn0", 168},  {"JoysBtn31", 199}};
  for (const Case& c : cases) {
    ASSERT_TRUE(physic->ExistProperty(c.name)) << c.name;
    Core::CProperty& property = physic->GetProperty(c.name);
    EXPECT_EQ(property.GetValue<Long>(), c.id) << c.name;
    EXPECT_EQ(property.GetAttributes(), 1) << c.name;
  }
  Long count = 0;
  for (auto it = physic->GetPropertyIterator(); !it.End(); it.Next()) ++count;
  // Ids 0 to 199 are published, "Unassigned" among them; eSentinel is not.
  EXPECT_EQ(count, 200);
}

TEST(PhysicEventTable, DeviceCodesStandForTheirEvents) {
  struct Case {
    Long code;
    Long id;
  };
  // Each device has its own base, 1000 for keys, 2000 for the mouse and 3000 for joysticks, so the
  // same offset cannot clash: offset 0 is 2000 for eMouseX and 3000 for eJoystickX.
  const Case cases[] = {{1000 + 0x01, eKeyEscape},     {1000 + 0x53, eKeyDecimal},   {1000 + 0x56, eKeyOEM_102},
                        {1000 + 0x8D, eKeyNumpadEquals}, {1000 + 0x9C, eKeyNumpadEnter}, {1000 + 0x9D, eKeyRControl},
                        {1000 + 0xC8, eKeyUp},         {1000 + 0xED, eKeyMediaSelect}, {2000 + 0, eMouseX},
                        {2000 + 8, eMouseZ},           {2000 + 12, eMouseButton0},   {2000 + 19, eMouseButton7},
                        {3000 + 0, eJoystickX},        {3000 + 44, eJoystickPOV3},   {3000 + 48, eJoystickButton0},
                        {3000 + 79, eJoystickButton31}};
  std::map<Long, Long> byCode;
  for (Long id = 0; id < eSentinel; ++id) {
    // A device code of 0 means that no device control stands for the event, so it stays out of the
    // map.
    if (PhysicEvent(id).deviceCode != 0) byCode[PhysicEvent(id).deviceCode] = id;
  }
  // Two events with one code would overwrite each other and leave fewer than 199 entries, so the
  // size also proves that the codes are unique.
  EXPECT_EQ(byCode.size(), 199u) << "every event but 'Unassigned' has its own code";
  for (const Case& c : cases) EXPECT_EQ(byCode[c.code], c.id) << c.code;
  // These are gaps and the first codes past an end: mouse button 7 is 2019, so 2020 is free, and
  // joystick button 31 is 3079, so 3080 is.
  for (Long missing : {1000 + 0x54, 1000 + 0x00, 1000 + 0xFF, 2000 + 20, 3000 + 80}) EXPECT_EQ(byCode.count(missing), 0u);
}

TEST(PhysicEventTable, EnumeratorsKeyNamesAndIdsAgree) {
  EXPECT_STREQ(PhysicEvent(eKeyGrave).keyName, "`");
  // Enumerator and script name differ for these two: a script that writes "NumpadEnter" gets
  // eKeyNumpadEquals (96), and eKeyNumpadEnter (106) is reached as "Intro".
  EXPECT_STREQ(PhysicEvent(eKeyNumpadEquals).keyName, "NumpadEnter");
  EXPECT_STREQ(PhysicEvent(eKeyNumpadEnter).keyName, "Intro");
  EXPECT_STREQ(PhysicEvent(eKeyNumpadEnter).enumerator, "eKeyNumpadEnter");
  EXPECT_STREQ(PhysicEvent(eJoystickButton31).enumerator, "eJoystickButton31");
  // The table has a row for the sentinel too, so 200 is a valid index.
  EXPECT_STREQ(PhysicEvent(eSentinel).enumerator, "eSentinel");
  for (Long n = 0; n < 32; ++n) EXPECT_EQ(PhysicEvent(eJoystickButton0 + n).keyName, "JoysBtn" + std::to_string(n));
}

}  // namespace
}  // namespace TactorTesting
