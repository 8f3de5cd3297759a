// Writes the point sprites' texture of the run tree: a 64 by 64 soft white disc. Its alpha is 255
// out to 0.4 of the radius, so that a sprite's middle shows its colour unblended, then falls
// smoothly to 0 at the rim, where the texture's edge texels are clear. 32-bit TGA, top row first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Tools/TgaWriter.h"

namespace {

constexpr int kSize = 64;
constexpr double kSolidPart = 0.4;

// 1 to 0 as r goes from the solid part to the rim, flat at both ends.
double Fall(double r) {
  double t = std::clamp((r - kSolidPart) / (1.0 - kSolidPart), 0.0, 1.0);
  return 1.0 - t * t * (3.0 - 2.0 * t);
}

std::uint8_t AlphaAt(int x, int y) {
  const double half = kSize / 2.0;
  double r = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
  return static_cast<std::uint8_t>(std::lround(255.0 * Fall(r)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeHaloTexture <file.tga>\n");
    return 2;
  }
  const auto texel = [](int x, int y) { return Varnoth::Tools::CTexel{255, 255, 255, AlphaAt(x, y)}; };
  return Varnoth::Tools::WriteTga(argv[1], kSize, kSize, texel) ? 0 : 1;
}
