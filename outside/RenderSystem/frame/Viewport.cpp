#include "frame/Viewport.h"

#include <algorithm>
#include <cstdint>

namespace Varnoth::Render {

CViewport CViewport::WholeFrame(int frameWidth, int frameHeight) {
  return {0, 0, static_cast<ULong>(frameWidth), static_cast<ULong>(frameHeight), 0.0f, 1.0f};
}

// Reckoned in 64 bits: an unsigned corner plus its size may pass 2^32.
CGLRect FramePartOf(const CViewport& viewport, int frameWidth, int frameHeight) {
  const std::int64_t width = frameWidth, height = frameHeight;
  const std::int64_t left = std::min<std::int64_t>(viewport.x, width);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{viewport.x} + viewport.width, width);
  const std::int64_t top = std::min<std::int64_t>(viewport.y, height);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{viewport.y} + viewport.height, height);
  return {static_cast<int>(left), static_cast<int>(height - bottom), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

// Sizes past GL's range are cut to it; no frame comes near them.
CGLRect GLViewportOf(const CViewport& viewport, int frameHeight) {
  auto toInt = [](std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, -(1 << 24), 1 << 24)); };
  const std::int64_t bottom = std::int64_t{frameHeight} - viewport.y - viewport.height;
  return {toInt(viewport.x), toInt(bottom), toInt(viewport.width), toInt(viewport.height)};
}

}  // namespace Varnoth::Render
