#pragma once
// stb_image's blocks, taken from operator new like the library's own, so that they come from the
// host's heap and count where its blocks are counted.
#include <cstddef>

namespace Varnoth::Image {

void* StbAllocate(std::size_t size);
void* StbReallocate(void* block, std::size_t oldSize, std::size_t newSize);
void StbFree(void* block);

}  // namespace Varnoth::Image
