#include "diagnostics/GraphicBar.h"

#include <algorithm>

namespace Varnoth::Kelm {

void CGraphicBar::Set(float left, float top, float w, float h, const CBarColour& from, const CBarColour& to, float value,
                      bool withBackground, const CBarColour& backgroundFill) {
  x = left;
  y = top + 1.0f;
  width = w;
  height = h;
  start = from;
  background = withBackground;
  backgroundColour = backgroundFill;
  // The frame takes a pixel on each side: a bar of width 2 or less has no room for a fill.
  float room = w - 2.0f;
  fill = room > 0.0f ? std::min(room * value / w, room) : 0.0f;
  float reached = room > 0.0f ? fill / room : 0.0f;
  auto mix = [reached](float a, float b) { return (1.0f - reached) * a + reached * b; };
  end = {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

ULong PackBarColour(const CBarColour& colour) {
  auto byte = [](float component) { return static_cast<ULong>(static_cast<Byte>(component * 255.0f)); };
  return byte(colour.a) << 24 | byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b);
}

// Held before the conversion: a figure out of reach (or not a number) must not overflow it.
ULong PercentBarValue(double percent, Long scale) {
  const double width = 100.0 * std::max<Long>(scale, 0);
  const double value = (percent + 0.5) * scale;
  return value > 0.0 ? static_cast<ULong>(std::min(value, width)) : 0u;
}

}  // namespace Varnoth::Kelm
