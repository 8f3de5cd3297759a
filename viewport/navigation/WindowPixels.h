#pragma once
// Screen-space drawings (the zoom rectangle, the edition rectangle) are drawn pre-transformed, in
// window pixels, while events give positions in the viewport's normalised units.
#include "Math/Point.h"

namespace Mirevo {

// A screen position (-1..1, y up) in window pixels (y down): a viewport that does not start at the
// window's corner adds its own corner, given as fractions of the window.
inline Varnoth::Math::CPoint2f WindowPixels(const Varnoth::Math::CPoint2f& screen,
                                            const Varnoth::Math::CPoint2f& viewportOrigin,
                                            const Varnoth::Math::CPoint2f& viewportSize,
                                            const Varnoth::Math::CPoint2f& windowSize) {
  return {viewportOrigin.x * windowSize.x + (screen.x + 1.0f) / 2.0f * viewportSize.x,
          viewportOrigin.y * windowSize.y + (1.0f - screen.y) / 2.0f * viewportSize.y};
}

}  // namespace Mirevo
