/*
 * Replaces the global operator new and delete with malloc and free plus counting. The throwing and
 * sized forms go through the plain ones, so each block is counted once. The largest block is
 * measured by the size asked for, the held bytes by malloc_usable_size.
 */
#include "AllocationProbe.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_largest{0};
// Bytes of live blocks, as the C library sizes them, and the most since the last reset.
std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_heldBase{0};
std::atomic<std::size_t> g_heldPeak{0};

void Raise(std::atomic<std::size_t>& most, std::size_t value) {
  std::size_t seen = most.load();
  // A failed exchange reloads `seen`, so the loop ends once another thread has stored something as
  // large.
  while (value > seen && !most.compare_exchange_weak(seen, value)) {
  }
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Raise(g_largest, size);
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) Raise(g_heldPeak, g_held += malloc_usable_size(block));
  return block;
}
void* operator new(std::size_t size) {
  if (void* block = operator new(size, std::nothrow)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  // The size must be read before the block is freed.
  if (block != nullptr) g_held -= malloc_usable_size(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

namespace Varnoth::Image::Testing {

void ResetLargestAllocation() { g_largest = 0; }
std::size_t LargestAllocation() { return g_largest.load(); }

void ResetPeakHeld() {
  g_heldBase = g_held.load();
  g_heldPeak = g_heldBase.load();
}
std::size_t PeakHeld() { return g_heldPeak.load() - g_heldBase.load(); }

}  // namespace Varnoth::Image::Testing
