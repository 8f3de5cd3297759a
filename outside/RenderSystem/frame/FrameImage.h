#pragma once
// A frame read back from the back buffer: RGBA bytes, the top row first.
#include <cstdint>
#include <vector>

namespace Varnoth::Render {

struct CFrameImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace Varnoth::Render
