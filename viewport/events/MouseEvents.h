#pragma once
// Which 3D event a window mouse message makes: its name, its state, and what it does to the
// viewport's button-held flag and the mouse capture. Middle button, double clicks and the wheel
// make none; the GUI's viewport panel turns those into events of its own.
#include "Tactor/LogicEvent.h"
#include "VarnothTypes.h"

namespace Mirevo {

enum class ButtonChange { eNone, ePress, eRelease };

struct MouseEvent {
  const char* name;
  Varnoth::Tactor::EventState state;
  ButtonChange button;
};

// Null for a message type that makes no event. A move is "pressed" while a button is held.
const MouseEvent* MouseEventOf(Varnoth::Long messageType, bool buttonHeld);

}  // namespace Mirevo
