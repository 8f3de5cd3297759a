// Game controllers: SDL's joysticks (here a virtual one, as no machine of the tests has a real one)
// and the scripted back-end, read into the 80-byte state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "Platform/InputDevices.h"

using namespace Varnoth::Platform;

namespace {

// An arbitrary non-null value that stands in for a window handle; no window is made for it.
void* const kWindow = reinterpret_cast<void*>(0x1234);

// The controllers' set-up as the input library does it: every axis to -5000 .. 5000.
CInputDevice* OpenController(CInputSystem& system, std::uint32_t instance) {
  CInputDevice* device = nullptr;
  // The checks are EXPECT because gtest's ASSERT macros work only in functions returning void.
  // Hence the null return, which callers must test; they also release the device.
  EXPECT_EQ(system.CreateDevice(instance, device), InputResults::Ok);
  if (device == nullptr) return nullptr;
  EXPECT_EQ(device->SetDataFormat(InputDataFormat::Joystick), InputResults::Ok);
  EXPECT_EQ(device->SetCooperativeLevel(kWindow, kCoopExclusive | kCoopBackground), InputResults::Ok);
  EXPECT_EQ(device->EnumObjects(
                [&](const InputObjectInstance& object) {
                  // The range is set for one axis at a time: the object's type, together with
                  // kPropertyById, names the axis meant.
                  InputPropertyRange range{{sizeof(InputPropertyRange), sizeof(InputPropertyHeader), object.type,
                                            kPropertyById},
                                           -5000,
                                           5000};
                  EXPECT_EQ(device->SetProperty(InputProperty::Range, &range.header), InputResults::Ok);
                  return kEnumContinue;
                },
                kObjectAxis),
            InputResults::Ok);
  EXPECT_EQ(device->Acquire(), InputResults::Ok);
  return device;
}

// Keeps the order of the enumeration, on which the scripted test relies. The callback has to
// return kEnumContinue to be given the next controller.
std::vector<InputDeviceInstance> Controllers(CInputSystem& system) {
  std::vector<InputDeviceInstance> found;
  EXPECT_EQ(system.EnumDevices(
                kDeviceClassGameController,
                [&](const InputDeviceInstance& instance) {
                  found.push_back(instance);
                  return kEnumContinue;
                },
                kEnumAttachedOnly),
            InputResults::Ok);
  return found;
}

// Each test gets an input system of its own. The back end is set through a free function rather
// than on that system, so TearDown resets it to keep one test's controllers out of the next.
class ControllerTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(CInputSystem::Create(kInputVersion, system), InputResults::Ok); }
  void TearDown() override {
    system->Release();
    SetControllerBackEnd(nullptr);
  }
  CInputSystem* system = nullptr;
};

TEST_F(ControllerTest, AVirtualJoystickIsReadThroughSdlIntoTheState) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  // Eight axes, six buttons and two hats: the axes fill x, y, z, rx, ry, rz and both sliders of
  // the state, in that order.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 6, 2);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  // Both ends, the middle, both halves and a value just off the middle. Scaled to -5000 .. 5000,
  // 16384 gives 16384 * 5000 / 32767, about 2500, and 1 gives about 0.15, read as 0.
  const Sint16 axes[8] = {32767, -32768, 0, 16384, -16384, 1, 32767, -32768};
  for (int n = 0; n < 8; ++n) SDL_JoystickSetVirtualAxis(stick, n, axes[n]);
  SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
  SDL_JoystickSetVirtualHat(stick, 1, SDL_HAT_CENTERED);
  SDL_JoystickSetVirtualButton(stick, 0, 1);
  SDL_JoystickSetVirtualButton(stick, 5, 1);

  std::vector<InputDeviceInstance> found = Controllers(*system);
  // Compared with SDL's own count instead of 1, so a real controller plugged into the machine does
  // not fail the test. The device is opened by the virtual joystick's index for the same reason.
  ASSERT_EQ(found.size(), static_cast<std::size_t>(SDL_NumJoysticks()));
  CInputDevice* device = OpenController(*system, kFirstController + static_cast<std::uint32_t>(index));
  ASSERT_NE(device, nullptr);
  InputDeviceCaps caps{};
  caps.size = sizeof caps;
  ASSERT_EQ(device->GetCapabilities(caps), InputResults::Ok);
  EXPECT_EQ(caps.axes, 8u);
  EXPECT_EQ(caps.povs, 2u);
  EXPECT_EQ(caps.buttons, 6u);
  EXPECT_NE(caps.flags & kCapsPolled, 0u);

  // SDL applies the values set on a virtual joystick at its next update, so the state is read only
  // after a poll.
  ASSERT_EQ(device->Poll(), InputResults::Ok);
  ControllerState state;
  ASSERT_EQ(device->GetDeviceState(sizeof state, &state), InputResults::Ok);
  EXPECT_EQ(state.x, 5000);
  EXPECT_EQ(state.y, -5000);
  EXPECT_EQ(state.z, 0);
  EXPECT_EQ(state.rx, 2500);
  EXPECT_EQ(state.ry, -2500);
  EXPECT_EQ(state.rz, 0);
  EXPECT_EQ(state.sliders[0], 5000);
  EXPECT_EQ(state.sliders[1], -5000);
  // Hundredths of a degree clockwise from up: right and up together are 45 degrees, so 4500.
  EXPECT_EQ(state.povs[0], 4500u);
  EXPECT_EQ(state.povs[1], kPovCentred);
  EXPECT_EQ(state.povs[2], kPovCentred) << "a point of view the controller lacks is centred";
  EXPECT_EQ(state.buttons[0], kKeyDown);
  EXPECT_EQ(state.buttons[1], 0);
  EXPECT_EQ(state.buttons[5], kKeyDown);

  SDL_JoystickClose(stick);
  // Detached while the device is still acquired, so that the next poll meets the loss.
  SDL_JoystickDetachVirtual(index);
  EXPECT_EQ(device->Poll(), InputResults::InputLost) << "a controller that went away";
  device->Release();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(ControllerTest, ScriptedControllersAreListedInOrderAndTheirHatsAreRead) {
  CScriptedControllers scripted;
  SetControllerBackEnd(&scripted);
  // Twelve, so that sorting by name would show: "Pad 11" would then come before "Pad 2" and not be
  // the last.
  for (int n = 0; n < 12; ++n) scripted.Attach({"Pad " + std::to_string(n), 2, 1, 4});
  std::vector<InputDeviceInstance> found = Controllers(*system);
  ASSERT_EQ(found.size(), 12u);
  EXPECT_EQ(found[11].name, "Pad 11");

  CInputDevice* device = OpenController(*system, found[3].instance);
  // The fourth controller listed must be the one that scripted.Set(3) changes below, which ties
  // the listing to the order of attachment.
  ASSERT_NE(device, nullptr);
  struct Case {
    std::uint8_t hat;
    std::uint32_t pov;
  };
  // Each eighth of a turn adds 4500, so down and left give 225 degrees, 22500. A hat at rest must
  // read kPovCentred, since 0 already means up.
  const Case cases[] = {{kHatUp, 0},
                        {kHatUp | kHatRight, 4500},
                        {kHatRight, 9000},
                        {kHatDown | kHatRight, 13500},
                        {kHatDown, 18000},
                        {kHatDown | kHatLeft, 22500},
                        {kHatLeft, 27000},
                        {kHatUp | kHatLeft, 31500},
                        {0, kPovCentred}};
  for (const Case& c : cases) {
    ControllerReading reading;
    reading.hats[0] = c.hat;
    scripted.Set(3, reading);
    ASSERT_EQ(device->Poll(), InputResults::Ok);
    ControllerState state;
    ASSERT_EQ(device->GetDeviceState(sizeof state, &state), InputResults::Ok);
    EXPECT_EQ(state.povs[0], c.pov) << int(c.hat);
  }
  scripted.Unplug(3);
  EXPECT_EQ(device->Poll(), InputResults::InputLost);
  device->Unacquire();
  // The controller is still unplugged here, yet a device that is not acquired reports that rather
  // than the loss.
  EXPECT_EQ(device->Poll(), InputResults::NotAcquired);
  device->Release();
}

}  // namespace
