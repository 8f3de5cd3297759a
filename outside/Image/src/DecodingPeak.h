#pragma once
// The most bytes each reader holds at once while it loads one image, the image it gives included:
// what the heap must hand out for the load. Counted from what each decoder allocates for the size
// its header gives (and for a JPEG file its frame), which is more than the image for some.
#include <cstdint>

#include "StoredData.h"

namespace Varnoth::Image {

// Read straight into the image.
std::uint64_t TgaDecodingPeak(std::uint64_t width, std::uint64_t height);
// The image and a pointer to each of its rows (libpng takes its own buffers from the C library).
std::uint64_t PngDecodingPeak(std::uint64_t width, std::uint64_t height);
// stb_image's result, and the image it is copied into.
std::uint64_t BmpDecodingPeak(std::uint64_t width, std::uint64_t height);
// Only the first frame is decoded, onto the logical screen (`width` by `height`, which holds every
// frame): the screen, what lies behind each frame, and a byte a pixel of the frame's place.
std::uint64_t GifDecodingPeak(std::uint64_t width, std::uint64_t height);
// Each component's samples, padded to whole units of the largest sampling factors, and for a
// progressive file its coefficients as well, two bytes each, all held until the result is made.
std::uint64_t JpegDecodingPeak(const CJpegLayout& layout);

}  // namespace Varnoth::Image
