#pragma once
// What operator new handed out in this test program since the last reset: the largest single
// block, and the most bytes held at once beyond what was held at the reset. This program replaces
// operator new, and the image library takes its blocks from it, the decoders' included.
#include <cstddef>

namespace Varnoth::Image::Testing {

void ResetLargestAllocation();
std::size_t LargestAllocation();

void ResetPeakHeld();
std::size_t PeakHeld();

}  // namespace Varnoth::Image::Testing
