#pragma once
// The size an image file may claim, checked before its pixels are allocated: a header can claim
// anything, and the pixels are one block of the heap.
#include <cstdint>
#include <string>

#include "Image/ImageFactory.h"

namespace Varnoth::Image {

// As large as common GL implementations take a texture, and far beyond any image shipped.
constexpr std::uint64_t kLargestImageSide = 16384;

void SetSpareBytesSource(SpareBytes spare);

// False with `why` filled when an image of this size is refused: no pixels, a side of more than
// kLargestImageSide pixels, or pixels of four bytes that take more than the host says it can spare.
bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::string& why);

}  // namespace Varnoth::Image
