#pragma once
// The largest single block operator new handed out in this test program since the last reset:
// this program replaces operator new, and the image library takes its blocks from it, the
// decoders' included.
#include <cstddef>

namespace Varnoth::Image::Testing {

void ResetLargestAllocation();
std::size_t LargestAllocation();

}  // namespace Varnoth::Image::Testing
