#pragma once
// The physical vocabulary: for each id its enumerator, key name and device code. Device codes
// are 1000 + key code, 2000 + offset in the mouse state, 3000 + offset in the controller state.
#include "Tactor/PhysicEventID.h"
#include "VarnothTypes.h"

namespace Varnoth::Tactor {

struct PhysicEventEntry {
  const char* enumerator;
  const char* keyName;  // null for eSentinel
  Long deviceCode;      // 0 when no device code stands for it
};

constexpr Long kPhysicEventEntries = eSentinel + 1;
constexpr Long kKeyboardCodes = 1000;
constexpr Long kMouseCodes = 2000;
constexpr Long kControllerCodes = 3000;

// Ids 0 .. eSentinel.
const PhysicEventEntry& PhysicEvent(Long id);

}  // namespace Varnoth::Tactor
