// The global operator new and delete of the whole process, in every form, on the engine heap.
//
// They are defined here, in Core.so, and nowhere else. Every program of the engine links Core.so
// directly, and the linker lists it among the program's needed libraries before libstdc++, which
// the compiler driver always adds last. The dynamic linker searches the program and then its
// needed libraries in that order, so Core.so's definitions come before libstdc++'s for the
// program, for every library and plug-in it loads, and for libstdc++'s own calls. No block can
// then reach the C library's free from operator delete, nor a C-heap block the region's allocators.
#include <cstddef>
#include <cstdint>
#include <new>

#include "MemoryManager.h"

#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer's own operator new and delete take their place

namespace {

constexpr std::size_t kPlatformAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

using Varnoth::Core::PlatformAlignedDelete;

// Null when the size does not fit the heap's 32-bit sizes, or when the C heap has nothing left.
void* TryAllocate(std::size_t size) {
  if (size > UINT32_MAX) return nullptr;
  return Varnoth::Core::PlatformAlignedNew(static_cast<Varnoth::ULong>(size));
}

void* Allocate(std::size_t size) {
  void* block = TryAllocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* AllocateNoThrow(std::size_t size) noexcept {
  try {
    return TryAllocate(size);
  } catch (...) {
    return nullptr;  // a fatal error of the heap has already been reported
  }
}

// Alignments beyond the platform's: the block is over-allocated and the address the heap handed
// out is kept in the word before the one handed to the caller.
void* TryAllocateAligned(std::size_t size, std::align_val_t alignment) {
  auto align = static_cast<std::size_t>(alignment);
  if (align <= kPlatformAlignment) return TryAllocate(size < align ? align : size);
  if (size > UINT32_MAX - align) return nullptr;
  void* block = TryAllocate(size + align);
  if (block == nullptr) return nullptr;
  auto start = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
  auto* aligned = reinterpret_cast<void**>((start + align - 1) & ~(align - 1));
  aligned[-1] = block;
  return aligned;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  void* block = TryAllocateAligned(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* AllocateAlignedNoThrow(std::size_t size, std::align_val_t alignment) noexcept {
  try {
    return TryAllocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void FreeAligned(void* block, std::align_val_t alignment) noexcept {
  if (block == nullptr) return;
  if (static_cast<std::size_t>(alignment) <= kPlatformAlignment) {
    PlatformAlignedDelete(block);
  } else {
    PlatformAlignedDelete(static_cast<void**>(block)[-1]);
  }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAlignedNoThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAlignedNoThrow(size, alignment);
}

void operator delete(void* block) noexcept { PlatformAlignedDelete(block); }
void operator delete[](void* block) noexcept { PlatformAlignedDelete(block); }
void operator delete(void* block, std::size_t) noexcept { PlatformAlignedDelete(block); }
void operator delete[](void* block, std::size_t) noexcept { PlatformAlignedDelete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { PlatformAlignedDelete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { PlatformAlignedDelete(block); }
void operator delete(void* block, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete[](void* block, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept {
  FreeAligned(block, alignment);
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  FreeAligned(block, alignment);
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  FreeAligned(block, alignment);
}

#endif  // !defined(__SANITIZE_ADDRESS__)
