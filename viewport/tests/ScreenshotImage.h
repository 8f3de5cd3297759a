#pragma once
// A screenshot the program saved, read into the image the pixel truth compares with.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "PixelTruth.h"
#include "RunTree.h"

namespace Mirevo::SceneTesting {

inline CImage ImageOf(const std::filesystem::path& file) {
  LauncherTesting::CScreenshot shot(file);
  CImage image{shot.Width(), shot.Height(), {}};
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      const std::vector<int> rgb = shot.At(x, y);
      image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                                           static_cast<std::uint8_t>(rgb[2]), 255});
    }
  }
  return image;
}

}  // namespace Mirevo::SceneTesting
