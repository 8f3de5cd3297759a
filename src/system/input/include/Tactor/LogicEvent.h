#pragma once
// One input event as listeners receive it: a logic event id, its state and value, and when.
#include "VarnothTypes.h"

namespace Varnoth::Tactor {

enum EventType : std::int32_t { eTypeDigital = 0, eTypeAnalogic = 1 };

enum EventState : std::int32_t {
  eStateNone = 0,        // analogic events
  eStateStartPress = 1,  // went down; value: milliseconds since
  eStatePressed = 2,     // still down; value: milliseconds since the previous report
  eStateEndPress = 4,    // went up after being reported down
  eStateReleased = 5,    // went down and up before being reported; value: milliseconds held
};

struct LogicEvent {
  const char* eventName = nullptr;
  Long eventID = 0;
  EventType type = eTypeDigital;
  EventState state = eStateNone;
  Long value = 0;
  ULong timeStamp = 0;  // milliseconds on the process manager's clock
  bool visited = false;

  // Events are the same when their ids are.
  bool IsSameEvent(const LogicEvent& other) const { return eventID == other.eventID; }
  // Earlier, also across a wrap of the millisecond clock.
  bool IsEarlier(const LogicEvent& other) const { return static_cast<Long>(timeStamp - other.timeStamp) < 0; }
  bool operator==(const LogicEvent& other) const { return IsSameEvent(other); }
  bool operator<(const LogicEvent& other) const { return IsEarlier(other); }
};

}  // namespace Varnoth::Tactor
