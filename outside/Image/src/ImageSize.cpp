#include "ImageSize.h"

#include <utility>

namespace Varnoth::Image {

namespace {

constexpr std::uint64_t kMegabyte = 1 << 20;

SpareBytes& SpareBytesSource() {
  static SpareBytes source;
  return source;
}

}  // namespace

void SetSpareBytesSource(SpareBytes spare) { SpareBytesSource() = std::move(spare); }

bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::string& why) {
  auto size = [&] { return std::to_string(width) + " by " + std::to_string(height) + " pixels"; };
  if (width == 0 || height == 0) {
    why = size() + ": an image without pixels";
    return false;
  }
  if (width > kLargestImageSide || height > kLargestImageSide) {
    why = size() + ": more than " + std::to_string(kLargestImageSide) + " a side";
    return false;
  }
  if (!SpareBytesSource()) return true;
  std::uint64_t bytes = width * height * 4;
  std::uint64_t spare = SpareBytesSource()();
  if (bytes > spare) {
    why = size() + " need " + std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB, more than the engine heap can spare (" +
          std::to_string(spare / kMegabyte) + " MB)";
    return false;
  }
  return true;
}

}  // namespace Varnoth::Image
