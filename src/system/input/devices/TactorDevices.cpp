/*
 * Creates the input system, then sets up the keyboard, the mouse and the attached game controllers
 * in that order, and later acquires, drains and releases them. During set-up the device calls
 * report through Check, which runs the owner's hook and then raises; a device that fails to be
 * acquired later is only logged. The controller count is shared state: it picks the slot for the
 * next controller and bounds the loops over the array. Release returns the pointers and the count
 * to their initial state.
 */
#include "devices/TactorDevices.h"

#include <cstdio>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "devices/InputErrorText.h"

namespace Varnoth::Tactor {

using namespace Platform;

void CTactorDevices::Check(InputResult result, const char* format) {
  if (!InputFailed(result)) return;
  // The text is taken before the owner's shutdown can make another one.
  std::string message = Format(format, InputErrorText(result));
  // The hook may release the devices, so nothing after this point may use them.
  m_beforeFailure();
  Raise(message.c_str());
}

void CTactorDevices::SetUp(void* window, bool debugMouse) {
  InputResult created = CInputSystem::Create(kInputVersion, m_system);
  // This failure is raised without the hook, as no device has been created yet.
  if (InputFailed(created)) Raise(Format("Unable to create DITactor\n%s", InputErrorText(created)));
  SetUpKeyboard(window);
  SetUpMouse(window, debugMouse);
  SetUpControllers(window);
}

void CTactorDevices::SetBufferSize(CInputDevice& device, ULong records, const char* format) {
  // Object 0 with kPropertyByDevice addresses the whole device. The size counts records, not
  // bytes, and matches the arrays that the passes read into.
  InputPropertyDword size{{sizeof(InputPropertyDword), sizeof(InputPropertyHeader), 0, kPropertyByDevice}, records};
  Check(device.SetProperty(InputProperty::BufferSize, &size.header), format);
}

void CTactorDevices::SetUpKeyboard(void* window) {
  Check(m_system->CreateDevice(kSystemKeyboard, m_keyboard), "Unable to create keyboard device\n%s");
  Check(m_keyboard->SetDataFormat(InputDataFormat::Keyboard), "Unable to set keyboard data format\n%s");
  SetBufferSize(*m_keyboard, kKeyboardBuffer, "Unable to set keyboard buffered data mode\n%s");
  Check(m_keyboard->SetCooperativeLevel(window, kCoopNonExclusive | kCoopBackground),
        "Unable to set keyboard cooperative level\n%s");
  // The structure states its own size, which must be filled in before the call that reads it.
  m_keyboardCaps.size = sizeof m_keyboardCaps;
  Check(m_keyboard->GetCapabilities(m_keyboardCaps), "Unable to get keyboard capabilities\n%s");
}

void CTactorDevices::SetUpMouse(void* window, bool debugMouse) {
  Check(m_system->CreateDevice(kSystemMouse, m_mouse), "Unable to create mouse device\n%s");
  Check(m_mouse->SetDataFormat(InputDataFormat::Mouse2), "Unable to set mouse data format\n%s");
  SetBufferSize(*m_mouse, kMouseBuffer, "Unable to set mouse buffered data mode\n%s");
  std::uint32_t level = debugMouse ? kCoopExclusive | kCoopForeground : kCoopNonExclusive | kCoopBackground;
  Check(m_mouse->SetCooperativeLevel(window, level), "Unable to set mouse cooperative level\n%s");
  m_mouseCaps.size = sizeof m_mouseCaps;
  Check(m_mouse->GetCapabilities(m_mouseCaps), "Unable to get mouse capabilities\n%s");
}

// The array has ten places: the enumeration stops once they are taken.
void CTactorDevices::SetUpControllers(void* window) {
  InputResult listed = m_system->EnumDevices(
      kDeviceClassGameController,
      [&](const InputDeviceInstance& instance) {
        // Raises the count, so the test below already sees the new total: after the tenth
        // controller it compares 10 < 10 and stops before an eleventh could write past the array.
        SetUpController(instance, window);
        return m_controllerCount < kMaxControllers ? kEnumContinue : kEnumStop;
      },
      kEnumAttachedOnly);
  Check(listed, "Unable to enum game controller devices\n%s");
}

void CTactorDevices::SetUpController(const InputDeviceInstance& instance, void* window) {
  CInputDevice*& device = m_controllers[m_controllerCount];
  Check(m_system->CreateDevice(instance.instance, device), "Unable to create game controller device\n%s");
  // Counted as soon as the device exists, so that Release also covers it if a later step here
  // fails. The index keeps the old value for the capabilities: 0 for the first controller, while
  // the count becomes 1.
  ULong index = m_controllerCount++;
  Check(device->SetDataFormat(InputDataFormat::Joystick), "Unable to set game controller data format\n%s");
  Check(device->SetCooperativeLevel(window, kCoopExclusive | kCoopBackground),
        "Unable to set game controller cooperative level\n%s");
  InputResult enumerated = device->EnumObjects(
      [&](const InputObjectInstance& object) {
        // Buttons and points of view have no range to set; returning here goes on to the next
        // object.
        if ((object.type & kObjectAxis) == 0) return kEnumContinue;
        // Set per axis, by the object's id. ControllerPass divides an axis by 50 and multiplies by
        // the seconds elapsed, so full deflection over 0.02 s gives 5000 / 50 * 0.02 = 2; changing
        // the range changes that speed.
        InputPropertyRange range{{sizeof(InputPropertyRange), sizeof(InputPropertyHeader), object.type, kPropertyById},
                                 -5000,
                                 5000};
        Check(device->SetProperty(InputProperty::Range, &range.header), "Unable to set game controller axis range\n%s");
        return kEnumContinue;
      },
      kObjectAll);
  Check(enumerated, "Unable to enum game controller objects\n%s");
  m_controllerCaps[index].size = sizeof m_controllerCaps[index];
  Check(device->GetCapabilities(m_controllerCaps[index]), "Unable to get game controller capabilities\n%s");
}

void CTactorDevices::Release() {
  // Makes a second call harmless, such as a shutdown that follows a failed set-up.
  if (m_system == nullptr) return;
  for (CInputDevice** device : {&m_keyboard, &m_mouse}) {
    if (*device == nullptr) continue;
    (*device)->Unacquire();
    (*device)->Release();
    *device = nullptr;
  }
  for (ULong n = 0; n < m_controllerCount; ++n) {
    m_controllers[n]->Unacquire();
    m_controllers[n]->Release();
    m_controllers[n] = nullptr;
  }
  m_controllerCount = 0;
  // The system goes last, after the devices it created.
  m_system->Release();
  m_system = nullptr;
}

void CTactorDevices::ReportAcquireFailure(InputResult result, const char* format) {
  const char* text = Format(format, InputErrorText(result));
  // Without a logger the message still reaches stderr.
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "DITactor", "%s", text);
  } else {
    std::fprintf(stderr, "%s\n", text);
  }
}

// Each device is tried on its own, so one failure does not keep the others from being acquired.
void CTactorDevices::Acquire() {
  if (m_keyboard != nullptr) {
    if (InputResult r = m_keyboard->Acquire(); InputFailed(r)) ReportAcquireFailure(r, "Unable to acquire keyboard device\n%s");
  }
  if (m_mouse != nullptr) {
    if (InputResult r = m_mouse->Acquire(); InputFailed(r)) ReportAcquireFailure(r, "Unable to acquire mouse device\n%s");
  }
  for (ULong n = 0; n < m_controllerCount; ++n) {
    if (InputResult r = m_controllers[n]->Acquire(); InputFailed(r)) {
      ReportAcquireFailure(r, "Unable to acquire game controller device\n%s");
    }
  }
}

void CTactorDevices::Unacquire() {
  if (m_keyboard != nullptr) m_keyboard->Unacquire();
  if (m_mouse != nullptr) m_mouse->Unacquire();
  for (ULong n = 0; n < m_controllerCount; ++n) m_controllers[n]->Unacquire();
}

void CTactorDevices::DiscardBuffered() {
  // Sized for the mouse, the larger of the two buffers (256 against 64), so the keyboard can use
  // it too. The contents are overwritten and never looked at.
  InputRecord records[kMouseBuffer];
  if (m_keyboard != nullptr) {
    std::uint32_t count = kKeyboardBuffer;
    m_keyboard->GetDeviceData(sizeof(InputRecord), records, count, 0);
  }
  if (m_mouse != nullptr) {
    std::uint32_t count = kMouseBuffer;
    m_mouse->GetDeviceData(sizeof(InputRecord), records, count, 0);
  }
  // Controllers get no record buffer in set-up and are read by state, so there are no records to
  // drain; polling refreshes that state.
  for (ULong n = 0; n < m_controllerCount; ++n) m_controllers[n]->Poll();
}

}  // namespace Varnoth::Tactor
