// The main view's rectangle from its panel's place.
#include "host/ViewportRect.h"

namespace Mirevo::App {

std::optional<CViewportRect> ComputeViewportRect(const CPanelPlace& panel, const CScreen& screen) {
  // Both sizes are divisors below, so a zero would give infinities or NaN.
  if (screen.width <= 0 || screen.height <= 0) return std::nullopt;
  const float width = static_cast<float>(screen.width);
  const float height = static_cast<float>(screen.height);
  // With x 512, scale 1.25 and a 1280-pixel window, left is 640 / 1280 = 0.5; nothing is clamped
  // to 0..1.
  return CViewportRect{panel.x * screen.horizontalScale / width, panel.y * screen.verticalScale / height,
                       panel.width * screen.horizontalScale / width, panel.height * screen.verticalScale / height};
}

}  // namespace Mirevo::App
