#pragma once
// The library's viewport, placed in memory on the side of the GUI event manager that the test asks
// for. The window layer calls the listeners of one priority from the higher address down, and the
// viewport and the GUI event manager both listen to "MouseMsg" at 500: where the viewport lies
// decides which of the two hears a message first. The engine's heap puts every viewport on one side
// of the event manager, so the test's main view places its own to run both orders.
//
// VIEWPORT_PANEL_ROAD_FIRST=viewport|gui (viewport when unset) names the listener to be called first;
// the GUI must be up (its event manager made) before one is made.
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

  // Whether the window layer calls `viewport` before the GUI event manager.
  static bool CalledBeforeTheGUI(CViewport* viewport);

protected:
  ~CPlacedViewport() override = default;
};

}  // namespace Mirevo::PanelTesting
