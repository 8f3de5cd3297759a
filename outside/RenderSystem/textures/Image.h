#pragma once
// Pixels as textures take them: B, G, R, A bytes, the top row first.
#include <cstdint>
#include <vector>

namespace Varnoth::Render {

struct CImageBGRA {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;

  const std::uint8_t* Pixel(int x, int y) const { return &bgra[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

}  // namespace Varnoth::Render
