#include "StbAllocation.h"

#include <cstring>
#include <new>

namespace Varnoth::Image {

void* StbAllocate(std::size_t size) { return ::operator new(size, std::nothrow); }

void* StbReallocate(void* block, std::size_t oldSize, std::size_t newSize) {
  void* moved = StbAllocate(newSize);
  if (moved == nullptr) return nullptr;  // the old block stays the caller's, as with realloc
  if (block != nullptr) std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
  StbFree(block);
  return moved;
}

void StbFree(void* block) { ::operator delete(block); }

}  // namespace Varnoth::Image
