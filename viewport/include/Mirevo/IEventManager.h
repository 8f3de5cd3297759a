#pragma once
// The keyboard-and-device road into the listeners viewports use for the mouse: the event manager
// process hands the input library's logic events to the listeners added here.
#include "BaseObject.h"

namespace Mirevo {

class IViewportEventListener;

class IEventManager : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 213196;
  using Long = Varnoth::Long;

  // Appends a non-null listener (no reference taken; duplicates allowed); answers the count.
  virtual Long AddEventListener(IViewportEventListener* listener) = 0;     // 4
  // Removes the first equal listener, if any; answers the count.
  virtual Long RemoveEventListener(IViewportEventListener* listener) = 0;  // 5

protected:
  ~IEventManager() = default;
};

}  // namespace Mirevo
