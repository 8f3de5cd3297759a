#pragma once
// The build's texture generators write their images as uncompressed 32-bit TGA files, top row
// first, with 8 alpha bits: the form the render system's texture loader reads.
#include <cstdint>
#include <fstream>
#include <vector>

namespace Varnoth::Tools {

struct CTexel {
  std::uint8_t r, g, b, a;
};

// Writes `width` × `height` texels, `texel(x, y)` for each, rows from the top; whether it worked.
template <class TexelAt>
bool WriteTga(const char* path, int width, int height, TexelAt texel) {
  const auto low = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
  const auto high = [](int v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); };
  std::vector<std::uint8_t> file = {0,          0,           2,         0,           0,  0,   0, 0, 0, 0, 0, 0,
                                    low(width), high(width), low(height), high(height), 32, 0x28};
  file.reserve(file.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const CTexel t = texel(x, y);
      file.insert(file.end(), {t.b, t.g, t.r, t.a});
    }
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace Varnoth::Tools
