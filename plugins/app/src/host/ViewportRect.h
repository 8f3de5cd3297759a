#pragma once
// Where a main view's viewport lies in the window, as fractions of the window size: its panel's
// place in base units, scaled to the screen by the window manager, over the window's size in pixels.
#include <optional>

#include "VarnothTypes.h"

namespace Mirevo::App {

struct CViewportRect {
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const CViewportRect&) const = default;
};

// The panel holding the viewport, in base units.
struct CPanelPlace {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;   // "ControlSize.fHScale"
  float height = 0.0f;  // "ControlSize.fVScale"
};

// The window manager's scale (base units to pixels) and the window's size in pixels.
struct CScreen {
  float horizontalScale = 1.0f;
  float verticalScale = 1.0f;
  Varnoth::Long width = 0;
  Varnoth::Long height = 0;
};

// None for a window without an area: there is nothing to place the view in.
std::optional<CViewportRect> ComputeViewportRect(const CPanelPlace& panel, const CScreen& screen);

}  // namespace Mirevo::App
