#pragma once
// For tests: events handed to the input devices as the window's pump hands them, without SDL types
// in the test. Key names are SDL's ("Space", "F1", "Keypad Enter"); buttons are SDL's (1 left,
// 2 middle, 3 right, 4 and 5 the side buttons). Times are on the pump's tick.
#include <cstdint>

namespace Varnoth::Platform::Testing {

void InjectKey(const char* keyName, bool down, std::uint32_t tick, bool repeat = false);
void InjectMouseMotion(int dx, int dy, std::uint32_t tick);
void InjectMouseButton(int button, bool down, std::uint32_t tick);
void InjectMouseWheel(int notches, std::uint32_t tick);

}  // namespace Varnoth::Platform::Testing

namespace Varnoth::Platform::Testing {

// A virtual joystick of SDL, read by the controllers' default back-end as a real one; its
// device index, or -1 when SDL cannot make one.
int AttachVirtualController(int axes, int buttons, int hats);
void SetVirtualAxis(int controller, int axis, std::int16_t value);
void SetVirtualHat(int controller, int hat, std::uint8_t hatBits);
void SetVirtualButton(int controller, int button, bool down);
// Detaches every virtual joystick and stops SDL's joysticks.
void DetachVirtualControllers();

}  // namespace Varnoth::Platform::Testing
