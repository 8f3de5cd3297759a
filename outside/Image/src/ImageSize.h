#pragma once
// The size an image file may claim, checked before its pixels are allocated: a header can claim
// anything, and the pixels are one block of the heap, the decoder's own buffers more blocks beside
// them while it reads.
#include <cstdint>
#include <string>

#include "Image/ImageFactory.h"

namespace Varnoth::Image {

// As large as common GL implementations take a texture, and far beyond any image shipped.
constexpr std::uint64_t kLargestImageSide = 16384;

void SetSpareBytesSource(SpareBytes spare);

// False with `why` filled when an image of this size is refused: no pixels, or a side of more than
// kLargestImageSide pixels.
bool CheckImageSides(std::uint64_t width, std::uint64_t height, std::string& why);
// The sides, then what the host says its heap can hand out: the image's pixels, four bytes each,
// may take half of it (the other half stays for what the run allocates next), and its load at its
// peak (`peakBytes`: the decoder's buffers and the pixels, see DecodingPeak.h) all of it.
bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::uint64_t peakBytes, std::string& why);

}  // namespace Varnoth::Image
