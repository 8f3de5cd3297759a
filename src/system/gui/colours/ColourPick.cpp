/*
 * Turns a point over the stretched map into a texel of its image, and packs a float colour into
 * one integer after bounding each channel.
 */
#include "colours/ColourPick.h"

#include <algorithm>
#include <cmath>

namespace Varnoth::Wexel {

namespace {

// Truncated, then kept within [0, count - 1].
int Clamped(double value, int count) { return std::clamp(static_cast<int>(std::trunc(value)), 0, count - 1); }

ULong Channel(float value) {
  if (!(value > 0)) return 0;  // NaN too
  return static_cast<ULong>(std::min(value, 255.0f));
}

}  // namespace

std::optional<Texel> TexelUnder(Long x, Long y, const MapBox& box, int columns, int rows) {
  if (!(box.width > 0) || !(box.height > 0) || columns <= 0 || rows <= 0) return std::nullopt;
  // The subtraction is done in 64 bits, because the difference of two distant Long values could
  // overflow.
  const float lx = static_cast<float>(Int64{x} - box.left);  // the map may lie anywhere
  const float ly = static_cast<float>(Int64{y} - box.top);
  if (lx < 0 || lx > box.width || ly < 0 || ly > box.height) return std::nullopt;
  // With a width of 200 and 50 columns, lx 100 gives column 25; lx 200 gives 50, which Clamped
  // brings back to 49.
  return Texel{Clamped(double(lx) / box.width * columns, columns), Clamped(double(ly) / box.height * rows, rows)};
}

ULong PackChannels(const Math::CPoint4f& colour) {
  return Channel(colour.w) << 24 | Channel(colour.x) << 16 | Channel(colour.y) << 8 | Channel(colour.z);
}

}  // namespace Varnoth::Wexel
