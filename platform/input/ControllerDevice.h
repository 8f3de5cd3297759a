#pragma once
// A game controller: read from its back-end on Poll into the 80-byte state, axes scaled to the
// range set for each (by default 0 .. 65535), hats as points of view, buttons as kKeyDown.
#include "InputDeviceBase.h"

namespace Varnoth::Platform::Detail {

class CControllerDevice final : public CInputDeviceBase {
public:
  CControllerDevice(IControllerBackEnd& backEnd, int index);
  ~CControllerDevice() override;

private:
  struct Range {
    std::int32_t min = 0;
    std::int32_t max = 65535;
  };

  InputResult SetRange(const InputPropertyRange& range) override;
  InputResult OnPoll() override;
  void ReadState(void* state) override;
  std::int32_t Scale(std::int16_t raw, const Range& range) const;

  IControllerBackEnd& m_backEnd;
  int m_index;
  ControllerLayout m_layout;
  Range m_ranges[kJoyAxes];
  ControllerState m_state{};
};

// Hundredths of a degree clockwise from up for SDL's hat bits; kPovCentred when centred.
std::uint32_t PovOfHat(std::uint8_t hat);

}  // namespace Varnoth::Platform::Detail
