#pragma once
// The library's viewport, placed in memory on the side of the GUI event manager that the test asks
// for. The window layer calls the listeners of one priority from the higher address down: were the
// viewport and the GUI event manager listening to "MouseMsg" at the same priority, where the
// viewport lies would decide which of the two hears a message first. The engine's heap puts every
// viewport on one side of the event manager, so the tests place their own on both sides to show
// that the GUI hears first either way.
//
// VIEWPORT_PANEL_PLACED=above|below (above when unset) names the side of the GUI event manager's
// listener; the GUI must be up (its event manager made) before one is made.
#include <cstddef>
#include <new>

#include "grob/Viewport.h"

namespace Mirevo::PanelTesting {

class CPlacedViewport : public CViewport {
public:
  static constexpr ULong implID = 184756;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CPlacedViewport";

  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block, std::size_t size);

  // Whether `viewport`'s listener lies above the GUI event manager's.
  static bool PlacedAboveTheGUI(CViewport* viewport);

protected:
  ~CPlacedViewport() override = default;
};

}  // namespace Mirevo::PanelTesting
