/*
 * Decides from the size a header claims whether an image may be loaded: first by its sides, then,
 * if the host has set a source, by the bytes its heap can give at that moment.
 */
#include "ImageSize.h"

#include <utility>

namespace Varnoth::Image {

namespace {

constexpr std::uint64_t kMegabyte = 1 << 20;

SpareBytes& SpareBytesSource() {
  static SpareBytes source;
  return source;
}

// Needs are rounded up and the heap's figures down, so a refusal never shows a need equal to its
// limit: one byte over 64 MB reads as 65 MB.
std::string Megabytes(std::uint64_t bytes) { return std::to_string((bytes + kMegabyte - 1) / kMegabyte) + " MB"; }

std::string Size(std::uint64_t width, std::uint64_t height) { return std::to_string(width) + " by " + std::to_string(height) + " pixels"; }

}  // namespace

void SetSpareBytesSource(SpareBytes spare) { SpareBytesSource() = std::move(spare); }

bool CheckImageSides(std::uint64_t width, std::uint64_t height, std::string& why) {
  if (width == 0 || height == 0) {
    why = Size(width, height) + ": an image without pixels";
    return false;
  }
  if (width > kLargestImageSide || height > kLargestImageSide) {
    why = Size(width, height) + ": more than " + std::to_string(kLargestImageSide) + " a side";
    return false;
  }
  return true;
}

bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::uint64_t peakBytes, std::string& why) {
  // The sides go first because they bound the pixels at 16384 * 16384 * 4 bytes, 1 GiB, so the
  // product below cannot overflow.
  if (!CheckImageSides(width, height, why)) return false;
  if (!SpareBytesSource()) return true;
  const std::uint64_t available = SpareBytesSource()();
  const std::uint64_t pixels = width * height * 4;
  // An image of 4096 by 4096 takes 64 MB, so 128 MB must be available.
  if (pixels > available / 2) {
    why = Size(width, height) + " need " + Megabytes(pixels) + ", more than the engine heap can spare (" +
          std::to_string(available / 2 / kMegabyte) + " MB)";
    return false;
  }
  if (peakBytes > available) {
    why = Size(width, height) + " take " + Megabytes(peakBytes) + " while they are decoded, more than the engine heap can hand out (" +
          std::to_string(available / kMegabyte) + " MB)";
    return false;
  }
  return true;
}

}  // namespace Varnoth::Image
