#pragma once
// The input devices: the keyboard, the mouse and the game controllers as buffered or polled
// devices. Keyboard and mouse records come from the window's event pump, stamped on the same
// millisecond tick as the window's messages (GetTickMilliseconds, Window.h); controllers are read
// from their back-end on Poll. The window a device cooperates with is a window handle (Window.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/InputCodes.h"

namespace Varnoth::Platform {

// One buffered change of one object of a device.
struct InputRecord {
  std::uint32_t offset;     // the object's offset in the device's state
  std::uint32_t data;       // kKeyDown or 0 for keys and buttons; the signed amount moved for axes
  std::uint32_t timeStamp;  // the pump's millisecond tick
  std::uint32_t sequence;   // grows by one with every record of every device
  std::uint32_t appData;
};
static_assert(sizeof(InputRecord) == 20);

struct KeyboardState {
  std::uint8_t keys[256];
};
struct MouseState {
  std::int32_t x, y, wheel;  // motion since the previous state read
  std::uint8_t buttons[kMouseButtons];
};
struct ControllerState {
  std::int32_t x, y, z, rx, ry, rz;
  std::int32_t sliders[2];
  std::uint32_t povs[kJoyPovs];  // hundredths of a degree clockwise from up; kPovCentred
  std::uint8_t buttons[kJoyButtons];
};
static_assert(sizeof(KeyboardState) == 256 && sizeof(MouseState) == 20 && sizeof(ControllerState) == 80);

struct InputDeviceCaps {
  std::uint32_t size;  // 44
  std::uint32_t flags;
  std::uint32_t deviceType;
  std::uint32_t axes;
  std::uint32_t buttons;
  std::uint32_t povs;
  std::uint32_t ffSamplePeriod;
  std::uint32_t ffMinTimeResolution;
  std::uint32_t firmwareRevision;
  std::uint32_t hardwareRevision;
  std::uint32_t ffDriverVersion;
};
static_assert(sizeof(InputDeviceCaps) == 44);
constexpr std::uint32_t kCapsAttached = 0x1;
constexpr std::uint32_t kCapsPolled = 0x2;

enum class InputDataFormat { Keyboard, Mouse2, Joystick };

// Property records: a header naming the object, then the value.
struct InputPropertyHeader {
  std::uint32_t size;
  std::uint32_t headerSize;  // 16
  std::uint32_t object;      // 0 with kPropertyByDevice; an object type with kPropertyById
  std::uint32_t how;
};
struct InputPropertyDword {
  InputPropertyHeader header;
  std::uint32_t data;
};
struct InputPropertyRange {
  InputPropertyHeader header;
  std::int32_t min;
  std::int32_t max;
};

struct InputObjectInstance {
  std::uint32_t offset;  // in the device's state
  std::uint32_t type;    // kObject... kind | MakeObjectInstance(n)
  std::string name;
};

// Device instances: the system keyboard and mouse, and controllers by enumeration.
constexpr std::uint32_t kSystemKeyboard = 1;
constexpr std::uint32_t kSystemMouse = 2;
constexpr std::uint32_t kFirstController = 0x100;

struct InputDeviceInstance {
  std::uint32_t instance;
  std::uint32_t deviceType;
  std::string name;
};

class CInputDevice {
public:
  virtual ~CInputDevice() = default;

  virtual InputResult SetDataFormat(InputDataFormat format) = 0;
  virtual InputResult SetProperty(InputProperty property, const InputPropertyHeader* header) = 0;
  // `window` is the handle "Kelm.hWnd" publishes; null is refused.
  virtual InputResult SetCooperativeLevel(void* window, std::uint32_t flags) = 0;
  virtual InputResult GetCapabilities(InputDeviceCaps& caps) = 0;
  // The callback answers kEnumContinue or kEnumStop.
  virtual InputResult EnumObjects(const std::function<bool(const InputObjectInstance&)>& callback,
                                  std::uint32_t types) = 0;
  virtual InputResult Acquire() = 0;
  virtual InputResult Unacquire() = 0;
  // Takes up to `count` records, oldest first; `count` receives how many. BufferOverflow when
  // records were lost since the previous read.
  virtual InputResult GetDeviceData(std::uint32_t recordSize, InputRecord* records, std::uint32_t& count,
                                    std::uint32_t flags) = 0;
  virtual InputResult GetDeviceState(std::uint32_t size, void* state) = 0;
  virtual InputResult Poll() = 0;
  // Destroys the device.
  virtual void Release() = 0;

  // What the device was told, for those who check it.
  virtual std::uint32_t GetCooperativeLevel() const = 0;
  virtual bool IsAcquired() const = 0;
  virtual std::uint32_t GetBufferSize() const = 0;
};

class CInputSystem {
public:
  // Fails with OldVersion for any version but kInputVersion.
  static InputResult Create(std::uint32_t version, CInputSystem*& system);

  InputResult CreateDevice(std::uint32_t instance, CInputDevice*& device);
  InputResult EnumDevices(std::uint32_t deviceClass, const std::function<bool(const InputDeviceInstance&)>& callback,
                          std::uint32_t flags);
  void Release();

private:
  CInputSystem() = default;
};

// ---- Controllers' back-end ----
constexpr std::uint8_t kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8;

struct ControllerLayout {
  std::string name;
  int axes = 0;  // at most 8 used: six axes, then two sliders
  int hats = 0;
  int buttons = 0;
};
struct ControllerReading {
  std::int16_t axes[kJoyAxes] = {};
  std::uint8_t hats[kJoyPovs] = {};  // kHat... bits
  std::uint8_t buttons[kJoyButtons] = {};  // non-zero while down
};

class IControllerBackEnd {
public:
  virtual ~IControllerBackEnd() = default;
  virtual int CountAttached() = 0;
  virtual ControllerLayout Describe(int index) = 0;
  virtual bool Open(int index) = 0;
  virtual void Close(int index) = 0;
  // False when the controller cannot be read (gone).
  virtual bool Read(int index, ControllerReading& reading) = 0;
};

// Replaces the controllers' back-end; null goes back to SDL's joysticks (real or virtual).
// The caller keeps the back-end alive while devices use it.
void SetControllerBackEnd(IControllerBackEnd* backEnd);

// Controllers that a test or a script describes and moves.
class CScriptedControllers final : public IControllerBackEnd {
public:
  int Attach(const ControllerLayout& layout);
  void Set(int index, const ControllerReading& reading);
  // A controller that can no longer be read.
  void Unplug(int index);

  int CountAttached() override;
  ControllerLayout Describe(int index) override;
  bool Open(int index) override;
  void Close(int index) override;
  bool Read(int index, ControllerReading& reading) override;

private:
  struct Controller {
    ControllerLayout layout;
    ControllerReading reading;
    bool plugged = true;
  };
  std::vector<Controller> m_controllers;
};

// ---- Failures on purpose, for tests ----
enum class InputDeviceKind { Any, System, Keyboard, Mouse, Controller };
enum class InputCall {
  Create,
  CreateDevice,
  EnumDevices,
  SetDataFormat,
  SetProperty,
  SetCooperativeLevel,
  EnumObjects,
  GetCapabilities,
  Acquire,
  GetDeviceData,
  GetDeviceState,
  Poll
};
// From now on `call` on devices of `kind` answers `result`; Ok takes the failure back.
void SetInputFailure(InputDeviceKind kind, InputCall call, InputResult result);
void ClearInputFailures();

}  // namespace Varnoth::Platform
