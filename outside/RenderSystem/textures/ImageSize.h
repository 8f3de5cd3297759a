#pragma once
// The size an image file may claim, checked before its pixels are allocated: a header can claim
// anything, and the pixels are one block of the engine heap.
#include <cstdint>
#include <string>

namespace Varnoth::Render {

// As large as common GL implementations take a texture, and far beyond any texture shipped.
constexpr std::uint64_t kLargestImageSide = 16384;

// False with `why` filled when an image of this size (sides from one pixel) is refused: a side of
// more than kLargestImageSide pixels, or pixels of four bytes that take more than half of what the engine
// heap can still hand out (the other half stays for whatever the run allocates next).
bool CheckImageSize(std::uint64_t width, std::uint64_t height, std::string& why);

}  // namespace Varnoth::Render
