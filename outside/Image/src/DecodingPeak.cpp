#include "DecodingPeak.h"

#include <algorithm>

namespace Varnoth::Image {

namespace {

// The decoders' own state (stb_image's JPEG decoder, about 20 KB) and the heap's bookkeeping of
// their blocks.
constexpr std::uint64_t kDecoderState = 64 << 10;

// Four bytes a pixel: the image, and stb_image's result.
std::uint64_t Pixels(std::uint64_t width, std::uint64_t height) { return width * height * 4; }

// stb_image's result is copied into the image, and freed after.
std::uint64_t StbResultCopied(std::uint64_t width, std::uint64_t height) { return 2 * Pixels(width, height); }

unsigned Factor(unsigned factor) { return std::clamp(factor, 1u, 4u); }

}  // namespace

std::uint64_t TgaDecodingPeak(std::uint64_t width, std::uint64_t height) { return Pixels(width, height) + kDecoderState; }

std::uint64_t PngDecodingPeak(std::uint64_t width, std::uint64_t height) {
  return Pixels(width, height) + height * sizeof(void*) + kDecoderState;
}

std::uint64_t BmpDecodingPeak(std::uint64_t width, std::uint64_t height) { return StbResultCopied(width, height) + kDecoderState; }

std::uint64_t GifDecodingPeak(std::uint64_t width, std::uint64_t height) {
  const std::uint64_t decoding = Pixels(width, height) * 2 + width * height;
  return std::max(decoding, StbResultCopied(width, height)) + kDecoderState;
}

std::uint64_t JpegDecodingPeak(const CJpegLayout& layout) {
  const std::uint64_t width = layout.width, height = layout.height;
  unsigned across = 1, down = 1;
  for (const CJpegComponent& component : layout.components) {
    across = std::max(across, Factor(component.across));
    down = std::max(down, Factor(component.down));
  }
  const std::uint64_t unitsAcross = (width + 8 * across - 1) / (8 * across);
  const std::uint64_t unitsDown = (height + 8 * down - 1) / (8 * down);
  std::uint64_t decoding = Pixels(width, height);
  for (const CJpegComponent& component : layout.components) {
    const std::uint64_t samples = unitsAcross * Factor(component.across) * 8 * unitsDown * Factor(component.down) * 8;
    decoding += samples + 15;  // aligned to 16 bytes within the block
    if (layout.progressive) decoding += samples * 2 + 15;
    decoding += width + 3;  // a row for resampling
  }
  return std::max(decoding, StbResultCopied(width, height)) + kDecoderState;
}

}  // namespace Varnoth::Image
