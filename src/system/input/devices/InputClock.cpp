/*
 * Adapts Core's timer and the platform's tick counter to the clock interface, through one
 * stateless object that every caller shares.
 */
#include "devices/InputClock.h"

#include "Platform/Window.h"
#include "Timer.h"

namespace Varnoth::Tactor {

namespace {

class CSystemInputClock final : public IInputClock {
public:
  ULong NativeTime() override { return Core::CTimer::GetNativeTime(); }
  ULong TickCount() override { return Platform::GetTickMilliseconds(); }
};

}  // namespace

IInputClock& SystemInputClock() {
  static CSystemInputClock clock;
  return clock;
}

}  // namespace Varnoth::Tactor
