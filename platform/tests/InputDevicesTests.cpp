// The keyboard and the mouse: events of the pump become buffered records and states.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InputInjection.h"
#include "Platform/InputDevices.h"

using namespace Varnoth::Platform;
namespace Inject = Varnoth::Platform::Testing;

namespace {

// Feeds injected key and mouse events to the input devices and checks the records and states that
// come out. The fixture creates the input system, Open brings a device to the point where it takes
// events, and ReadAll drains its buffer into a vector. Later tests call the device directly to
// check refused arguments, capabilities and failures set on purpose. Those failures are not held
// by one device, so TearDown clears them for the next test.
void* const kWindow = reinterpret_cast<void*>(0x1234);

struct Read {
  InputResult result;
  // Empty when the read failed.
  std::vector<InputRecord> records;
};

// A device of the system, set up as the input library sets it up.
class DeviceTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(CInputSystem::Create(kInputVersion, system), InputResults::Ok); }
  void TearDown() override {
    // Null when a test ends before it has created a device. The device is released before the
    // system that made it.
    if (device != nullptr) device->Release();
    system->Release();
    ClearInputFailures();
  }

  // The order matters: a device without a format cannot be acquired, and an acquired one refuses a
  // new format. With acquire false the device is left ready, for tests that acquire it themselves.
  void Open(std::uint32_t instance, InputDataFormat format, std::uint32_t bufferSize, bool acquire = true) {
    ASSERT_EQ(system->CreateDevice(instance, device), InputResults::Ok);
    ASSERT_EQ(device->SetDataFormat(format), InputResults::Ok);
    // The header carries the size of the whole structure and then its own size; a wrong header
    // size is refused, as SetUpCallsCheckWhatTheyAreGiven shows.
    InputPropertyDword size{{sizeof(InputPropertyDword), sizeof(InputPropertyHeader), 0, kPropertyByDevice}, bufferSize};
    ASSERT_EQ(device->SetProperty(InputProperty::BufferSize, &size.header), InputResults::Ok);
    ASSERT_EQ(device->SetCooperativeLevel(kWindow, kCoopNonExclusive | kCoopBackground), InputResults::Ok);
    if (acquire) {
      ASSERT_EQ(device->Acquire(), InputResults::Ok);
    }
  }

  // The count goes in as the room for records and comes back as the number delivered, to which the
  // vector is then cut. An overflow is not a failure for InputFailed, so its records are kept.
  Read ReadAll(std::uint32_t room = 256) {
    std::vector<InputRecord> records(room);
    std::uint32_t count = room;
    InputResult result = device->GetDeviceData(sizeof(InputRecord), records.data(), count, 0);
    records.resize(InputFailed(result) ? 0 : count);
    return {result, records};
  }

  CInputSystem* system = nullptr;
  CInputDevice* device = nullptr;
};

using KeyboardTest = DeviceTest;
using MouseTest = DeviceTest;

TEST_F(KeyboardTest, KeysBecomeRecordsOfTheirCodeWithTheirOwnTimesAndRepeatsAreLeftOut) {
  Open(kSystemKeyboard, InputDataFormat::Keyboard, 64);
  struct Case {
    const char* key;
    std::uint8_t code;
  };
  const Case cases[] = {{"Space", Keys::Space},       {"A", Keys::A},         {"1", Keys::Key1},
                        {"0", Keys::Key0},            {"F1", Keys::F1},       {"F10", Keys::F10},
                        {"F11", Keys::F11},           {"Keypad Enter", Keys::NumpadEnter},
                        {"Right Ctrl", Keys::RControl}, {"Up", Keys::Up},     {"`", Keys::Grave},
                        {"Keypad =", Keys::NumpadEquals}, {"Left GUI", Keys::LWin}, {"Delete", Keys::Delete}};
  std::uint32_t tick = 1000;
  for (const Case& c : cases) {
    Inject::InjectKey(c.key, true, tick);
    // The repeat must leave no record, which is why two records are expected from three events.
    Inject::InjectKey(c.key, true, tick + 1, /*repeat=*/true);
    Inject::InjectKey(c.key, false, tick + 5);
    // Empties the buffer for each key, so the two records can only belong to the current one.
    Read read = ReadAll();
    ASSERT_EQ(read.result, InputResults::Ok) << c.key;
    ASSERT_EQ(read.records.size(), 2u) << c.key;
    EXPECT_EQ(read.records[0].offset, c.code) << c.key;
    EXPECT_EQ(read.records[0].data, kKeyDown) << c.key;
    EXPECT_EQ(read.records[0].timeStamp, tick) << c.key;
    EXPECT_EQ(read.records[1].offset, c.code) << c.key;
    EXPECT_EQ(read.records[1].data, 0u) << c.key;
    EXPECT_EQ(read.records[1].timeStamp, tick + 5) << c.key;
    EXPECT_GT(read.records[1].sequence, read.records[0].sequence) << c.key;
    // Keeps the times of the keys apart: 1000 and 1005 for the first, 1010 and 1015 for the
    // second.
    tick += 10;
  }
}

TEST_F(KeyboardTest, TheStateHoldsTheKeysThatAreDown) {
  Open(kSystemKeyboard, InputDataFormat::Keyboard, 64);
  Inject::InjectKey("Left Shift", true, 1);
  Inject::InjectKey("Q", true, 2);
  Inject::InjectKey("Q", false, 3);
  KeyboardState state;
  // Filled with a value that is neither up nor down, so the loop below also proves that all 256
  // entries are written.
  std::memset(&state, 0x55, sizeof state);
  ASSERT_EQ(device->GetDeviceState(sizeof state, &state), InputResults::Ok);
  for (int code = 0; code < 256; ++code) {
    // Q was pressed and released, so only the left Shift may still be down.
    EXPECT_EQ(state.keys[code], code == Keys::LShift ? kKeyDown : 0) << code;
  }
  Inject::InjectKey("Left Shift", false, 4);
  // A size other than that of the keyboard state is refused.
  EXPECT_EQ(device->GetDeviceState(100, &state), InputResults::InvalidParam);
}

TEST_F(KeyboardTest, AFullBufferDropsTheNewestRecordsAndTheNextReadSaysSo) {
  Open(kSystemKeyboard, InputDataFormat::Keyboard, 64);
  // One event more than the buffer holds, at times 100 to 164. The first 64 stay and the one at
  // 164 is lost, so the last record read is from 163. The presses carry no repeat flag, so each
  // one counts although no key is released.
  for (std::uint32_t n = 0; n < 65; ++n) Inject::InjectKey(n % 2 == 0 ? "A" : "B", true, 100 + n);
  Read first = ReadAll();
  EXPECT_EQ(first.result, InputResults::BufferOverflow);
  ASSERT_EQ(first.records.size(), 64u);
  EXPECT_EQ(first.records.front().timeStamp, 100u);
  EXPECT_EQ(first.records.back().timeStamp, 163u);
  Inject::InjectKey("C", true, 500);
  Read second = ReadAll();
  // The overflow is reported once; after that read the buffer takes records again.
  EXPECT_EQ(second.result, InputResults::Ok);
  ASSERT_EQ(second.records.size(), 1u);
  EXPECT_EQ(second.records[0].offset, Keys::C);
}

TEST_F(KeyboardTest, RecordsQueueOnlyWhileAcquiredAndAcquiringDiscardsNothing) {
  Open(kSystemKeyboard, InputDataFormat::Keyboard, 64, /*acquire=*/false);
  // Arrives before the first Acquire and is never recorded.
  Inject::InjectKey("A", true, 1);
  EXPECT_EQ(ReadAll().result, InputResults::NotAcquired);
  ASSERT_EQ(device->Acquire(), InputResults::Ok);
  Inject::InjectKey("B", true, 2);
  ASSERT_EQ(device->Unacquire(), InputResults::Ok);
  Inject::InjectKey("C", true, 3);
  // B was queued before Unacquire and must survive both that call and this one, while C came in
  // between and is lost. The read therefore gives B alone.
  ASSERT_EQ(device->Acquire(), InputResults::Ok);
  Read read = ReadAll();
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0].offset, Keys::B);
}

TEST_F(KeyboardTest, ASmallReadLeavesTheRestForTheNext) {
  Open(kSystemKeyboard, InputDataFormat::Keyboard, 64);
  // Presses and releases alternate at times 10 to 14. The read of three takes 10, 11 and 12, so
  // the next one begins at 13.
  for (std::uint32_t n = 0; n < 5; ++n) Inject::InjectKey("A", n % 2 == 0, 10 + n);
  EXPECT_EQ(ReadAll(3).records.size(), 3u);
  Read rest = ReadAll();
  ASSERT_EQ(rest.records.size(), 2u);
  EXPECT_EQ(rest.records[0].timeStamp, 13u);
}

TEST_F(MouseTest, MotionWheelAndButtonsBecomeRecordsAtTheirOffsets) {
  Open(kSystemMouse, InputDataFormat::Mouse2, 256);
  Inject::InjectMouseMotion(5, -3, 10);
  // An axis that does not move gives no record, so this event adds only one for Y.
  Inject::InjectMouseMotion(0, 7, 11);
  Inject::InjectMouseWheel(-2, 12);
  struct Button {
    int sdl;
    std::uint32_t offset;
  };
  // The injected numbers 2 and 3 trade places in the device: 3 becomes the second button and 2 the
  // third.
  const Button buttons[] = {{1, kMouseButton0}, {3, kMouseButton0 + 1}, {2, kMouseButton0 + 2},
                            {4, kMouseButton0 + 3}, {5, kMouseButton0 + 4}};
  for (const Button& b : buttons) {
    Inject::InjectMouseButton(b.sdl, true, 20);
    Inject::InjectMouseButton(b.sdl, false, 21);
  }
  Read read = ReadAll();
  ASSERT_EQ(read.result, InputResults::Ok);
  // Four records come first: X and Y of the first motion, Y of the second, and the wheel. Five
  // buttons with a press and a release each add ten, which makes 14.
  ASSERT_EQ(read.records.size(), 4u + 2 * std::size(buttons));
  EXPECT_EQ(read.records[0].offset, kMouseX);
  EXPECT_EQ(static_cast<std::int32_t>(read.records[0].data), 5);
  EXPECT_EQ(read.records[1].offset, kMouseY);
  EXPECT_EQ(static_cast<std::int32_t>(read.records[1].data), -3);
  EXPECT_EQ(read.records[2].offset, kMouseY);
  EXPECT_EQ(read.records[2].timeStamp, 11u);
  EXPECT_EQ(read.records[3].offset, kMouseWheel);
  // One wheel step counts 120, so -2 steps give -240. The data field is unsigned and must be cast
  // to show the sign.
  EXPECT_EQ(static_cast<std::int32_t>(read.records[3].data), -240);
  for (std::size_t n = 0; n < std::size(buttons); ++n) {
    EXPECT_EQ(read.records[4 + 2 * n].offset, buttons[n].offset) << buttons[n].sdl;
    EXPECT_EQ(read.records[4 + 2 * n].data, kKeyDown) << buttons[n].sdl;
    EXPECT_EQ(read.records[5 + 2 * n].data, 0u) << buttons[n].sdl;
  }
}

TEST_F(MouseTest, AStillMouseGivesNothingAndTheStateIsTheMotionSinceTheLastRead) {
  Open(kSystemMouse, InputDataFormat::Mouse2, 256);
  Inject::InjectMouseMotion(0, 0, 10);
  EXPECT_TRUE(ReadAll().records.empty());
  Inject::InjectMouseMotion(4, 1, 11);
  Inject::InjectMouseMotion(-1, 1, 12);
  Inject::InjectMouseWheel(1, 13);
  Inject::InjectMouseButton(3, true, 14);
  MouseState state;
  ASSERT_EQ(device->GetDeviceState(sizeof state, &state), InputResults::Ok);
  // The motions add up between reads: 4 - 1 = 3 for X and 1 + 1 = 2 for Y.
  EXPECT_EQ(state.x, 3);
  EXPECT_EQ(state.y, 2);
  EXPECT_EQ(state.wheel, 120);
  EXPECT_EQ(state.buttons[1], kKeyDown);
  // Reading the state sets the axes and the wheel back to zero, but a button stays down until it
  // is released.
  ASSERT_EQ(device->GetDeviceState(sizeof state, &state), InputResults::Ok);
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.y, 0);
  EXPECT_EQ(state.wheel, 0);
  EXPECT_EQ(state.buttons[1], kKeyDown);
}

TEST_F(DeviceTest, SetUpCallsCheckWhatTheyAreGiven) {
  ASSERT_EQ(system->CreateDevice(kSystemMouse, device), InputResults::Ok);
  // A format has to fit the kind of device, and the refused call leaves the device without one, as
  // the next line shows.
  EXPECT_EQ(device->SetDataFormat(InputDataFormat::Keyboard), InputResults::InvalidParam);
  EXPECT_EQ(device->Acquire(), InputResults::InvalidParam) << "no format yet";
  ASSERT_EQ(device->SetDataFormat(InputDataFormat::Mouse2), InputResults::Ok);
  // 8 is given as the header size in place of sizeof(InputPropertyHeader).
  InputPropertyDword size{{sizeof(InputPropertyDword), 8, 0, kPropertyByDevice}, 16};
  EXPECT_EQ(device->SetProperty(InputProperty::BufferSize, &size.header), InputResults::InvalidParam);
  struct Level {
    std::uint32_t flags;
    InputResult result;
  };
  // The accepted levels join one of exclusive and non-exclusive with one of foreground and
  // background. Naming both of a pair, or leaving out the second pair, is refused.
  const Level levels[] = {{kCoopExclusive | kCoopForeground, InputResults::Ok},
                          {kCoopNonExclusive | kCoopBackground, InputResults::Ok},
                          {kCoopExclusive | kCoopNonExclusive | kCoopBackground, InputResults::InvalidParam},
                          {kCoopForeground | kCoopBackground | kCoopExclusive, InputResults::InvalidParam},
                          {kCoopExclusive, InputResults::InvalidParam}};
  for (const Level& level : levels) EXPECT_EQ(device->SetCooperativeLevel(kWindow, level.flags), level.result) << level.flags;
  EXPECT_EQ(device->SetCooperativeLevel(nullptr, kCoopNonExclusive | kCoopBackground), InputResults::InvalidParam);
  // Refused calls leave the level alone, so this is still the last accepted one, from the second
  // row.
  EXPECT_EQ(device->GetCooperativeLevel(), kCoopNonExclusive | kCoopBackground);
  ASSERT_EQ(device->Acquire(), InputResults::Ok);
  // A second Acquire is harmless, but has its own result so that a caller can tell it from the
  // first.
  EXPECT_EQ(device->Acquire(), InputResults::NoEffect);
  EXPECT_EQ(device->SetDataFormat(InputDataFormat::Mouse2), InputResults::Acquired);
  std::uint32_t count = 1;
  InputRecord record;
  // The caller passes the size of its record, and a size of 16 is refused.
  EXPECT_EQ(device->GetDeviceData(16, &record, count, 0), InputResults::InvalidParam);
}

TEST_F(DeviceTest, CapabilitiesAndObjectsDescribeTheDevice) {
  ASSERT_EQ(system->CreateDevice(kSystemMouse, device), InputResults::Ok);
  InputDeviceCaps caps{};
  EXPECT_EQ(device->GetCapabilities(caps), InputResults::InvalidParam) << "the size must be set";
  caps.size = sizeof caps;
  ASSERT_EQ(device->GetCapabilities(caps), InputResults::Ok);
  // Only the low byte holds the kind of device, so the rest is masked off.
  EXPECT_EQ(caps.deviceType & 0xFF, kDeviceTypeMouse);
  EXPECT_EQ(caps.axes, 3u);
  EXPECT_EQ(caps.buttons, 8u);
  EXPECT_EQ(caps.povs, 0u);
  std::vector<std::uint32_t> axisOffsets;
  ASSERT_EQ(device->EnumObjects(
                [&](const InputObjectInstance& object) {
                  axisOffsets.push_back(object.offset);
                  // Asks for the next object; the list is complete only if the callback keeps
                  // answering this.
                  return kEnumContinue;
                },
                kObjectAxis),
            InputResults::Ok);
  EXPECT_EQ(axisOffsets, (std::vector<std::uint32_t>{kMouseX, kMouseY, kMouseWheel}));
}

TEST_F(DeviceTest, AFailureSetForOneCallAndDeviceAnswersOnlyThere) {
  // Set by kind of device and call, before the device exists, so it applies to a keyboard created
  // later.
  SetInputFailure(InputDeviceKind::Keyboard, InputCall::SetDataFormat, InputResults::InputLost);
  ASSERT_EQ(system->CreateDevice(kSystemKeyboard, device), InputResults::Ok);
  EXPECT_EQ(device->SetDataFormat(InputDataFormat::Keyboard), InputResults::InputLost);
  CInputDevice* mouse = nullptr;
  ASSERT_EQ(system->CreateDevice(kSystemMouse, mouse), InputResults::Ok);
  EXPECT_EQ(mouse->SetDataFormat(InputDataFormat::Mouse2), InputResults::Ok);
  // TearDown releases only the fixture's device, so this one is released here.
  mouse->Release();
  // Setting Ok takes the failure away again.
  SetInputFailure(InputDeviceKind::Keyboard, InputCall::SetDataFormat, InputResults::Ok);
  EXPECT_EQ(device->SetDataFormat(InputDataFormat::Keyboard), InputResults::Ok);

  SetInputFailure(InputDeviceKind::System, InputCall::Create, InputResults::OutOfMemory);
  // A pointer that is not null, so the check below proves that a failed Create writes null to it.
  CInputSystem* second = reinterpret_cast<CInputSystem*>(1);
  EXPECT_EQ(CInputSystem::Create(kInputVersion, second), InputResults::OutOfMemory);
  EXPECT_EQ(second, nullptr);
  // Without this the failure set above would still be in force for the version check that follows.
  ClearInputFailures();
  EXPECT_EQ(CInputSystem::Create(0x0700, second), InputResults::OldVersion);
}

TEST(InputResultTexts, EachCodeHasItsNameAndADescription) {
  struct Case {
    InputResult result;
    const char* name;
  };
  const Case cases[] = {{InputResults::Ok, "DI_OK"},
                        {InputResults::BufferOverflow, "DI_BUFFEROVERFLOW"},
                        {InputResults::NotAcquired, "DIERR_NOTACQUIRED"},
                        {InputResults::InputLost, "DIERR_INPUTLOST"},
                        {InputResults::OtherAppHasPriority, "DIERR_OTHERAPPHASPRIO"},
                        {InputResults::InvalidParam, "DIERR_INVALIDPARAM"},
                        {InputResults::Fail, "E_FAIL"},
                        {0x12345, "Unknown"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(InputResultName(c.result), c.name);
    // Holds for the unknown code too: it has no name of its own but still gets a description.
    EXPECT_GT(std::strlen(InputResultDescription(c.result)), 2u) << c.name;
  }
}

}  // namespace
