/*
 * Turns the raw readings of one controller into the joystick state that callers fetch. The
 * constructor builds the object list from the back-end's layout, SetRange sets the output interval
 * of the axes it matches, OnPoll reads the back-end and rewrites m_state, and ReadState copies
 * that out. After construction the state changes only in OnPoll, so a caller polls before
 * fetching, and a new range shows only after the next poll.
 */
#include "ControllerDevice.h"

#include <algorithm>
#include <cstring>

namespace Varnoth::Platform::Detail {

// Opposite bits together, such as up with down, match no case and count as centred.
std::uint32_t PovOfHat(std::uint8_t hat) {
  switch (hat & (kHatUp | kHatRight | kHatDown | kHatLeft)) {
    case kHatUp: return 0;
    case kHatUp | kHatRight: return 4500;
    case kHatRight: return 9000;
    case kHatDown | kHatRight: return 13500;
    case kHatDown: return 18000;
    case kHatDown | kHatLeft: return 22500;
    case kHatLeft: return 27000;
    case kHatUp | kHatLeft: return 31500;
    default: return kPovCentred;
  }
}

CControllerDevice::CControllerDevice(IControllerBackEnd& backEnd, int index)
    : CInputDeviceBase(InputDeviceKind::Controller, InputDataFormat::Joystick, kDeviceTypeGamepad,
                       sizeof(ControllerState)),
      m_backEnd(backEnd),
      m_index(index),
      m_layout(backEnd.Describe(index)) {
  static const char* const kAxisNames[kJoyAxes] = {"X Axis", "Y Axis", "Z Axis", "X Rotation",
                                                   "Y Rotation", "Z Rotation", "Slider", "Slider"};
  int axes = std::clamp(m_layout.axes, 0, static_cast<int>(kJoyAxes));
  for (int n = 0; n < axes; ++n) {
    // Axes lie 4 bytes apart in the state; SetRange divides the offset by 4 to find the entry in
    // m_ranges, which needs kJoyX to be 0.
    m_objects.push_back({kJoyX + 4u * n, kObjectAbsoluteAxis | MakeObjectInstance(n), kAxisNames[n]});
  }
  for (int n = 0; n < std::clamp(m_layout.hats, 0, static_cast<int>(kJoyPovs)); ++n) {
    m_objects.push_back({kJoyPov0 + 4u * n, kObjectPov | MakeObjectInstance(n), "Hat Switch"});
  }
  for (int n = 0; n < std::clamp(m_layout.buttons, 0, static_cast<int>(kJoyButtons)); ++n) {
    m_objects.push_back({kJoyButton0 + static_cast<std::uint32_t>(n), kObjectPushButton | MakeObjectInstance(n),
                         "Button " + std::to_string(n)});
  }
  // Zero would mean a hat pushed up, so hats need the centred value before the first poll, and
  // absent ones keep it.
  std::fill(std::begin(m_state.povs), std::end(m_state.povs), kPovCentred);
}

CControllerDevice::~CControllerDevice() { m_backEnd.Close(m_index); }

InputResult CControllerDevice::SetRange(const InputPropertyRange& range) {
  bool matched = false;
  for (const InputObjectInstance& object : m_objects) {
    if ((object.type & kObjectAxis) == 0) continue;
    bool named = range.header.how == kPropertyByDevice ||
                 (range.header.how == kPropertyById && range.header.object == object.type) ||
                 (range.header.how == kPropertyByOffset && range.header.object == object.offset);
    if (!named) continue;
    m_ranges[object.offset / 4] = Range{range.min, range.max};
    matched = true;
  }
  return matched ? InputResults::Ok : InputResults::InvalidParam;
}

std::int32_t CControllerDevice::Scale(std::int16_t raw, const Range& range) const {
  // raw + 32768 runs from 0 to 65535, so both ends of the range are reached. With -1000 .. 1000,
  // raw 0 gives -1000 + 32768 * 2000 / 65535 = 0. The product needs 64 bits for wide ranges.
  std::int64_t span = static_cast<std::int64_t>(range.max) - range.min;
  return static_cast<std::int32_t>(range.min + (static_cast<std::int64_t>(raw) + 32768) * span / 65535);
}

InputResult CControllerDevice::OnPoll() {
  ControllerReading reading;
  // A failed read returns before m_state is touched, so the last good values stay.
  if (!m_backEnd.Read(m_index, reading)) return InputResults::InputLost;
  std::int32_t* axes[kJoyAxes] = {&m_state.x,  &m_state.y,  &m_state.z,          &m_state.rx,
                                  &m_state.ry, &m_state.rz, &m_state.sliders[0], &m_state.sliders[1]};
  for (int n = 0; n < std::clamp(m_layout.axes, 0, static_cast<int>(kJoyAxes)); ++n) {
    *axes[n] = Scale(reading.axes[n], m_ranges[n]);
  }
  for (int n = 0; n < std::clamp(m_layout.hats, 0, static_cast<int>(kJoyPovs)); ++n) {
    m_state.povs[n] = PovOfHat(reading.hats[n]);
  }
  for (int n = 0; n < std::clamp(m_layout.buttons, 0, static_cast<int>(kJoyButtons)); ++n) {
    m_state.buttons[n] = reading.buttons[n] != 0 ? kKeyDown : 0;
  }
  return InputResults::Ok;
}

void CControllerDevice::ReadState(void* state) { std::memcpy(state, &m_state, sizeof m_state); }

}  // namespace Varnoth::Platform::Detail
