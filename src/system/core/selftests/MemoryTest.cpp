/*
 * Measures a single 8-byte allocation by comparing snapshots of the memory manager's figures. Run
 * takes one snapshot before and one after Alloc for CheckAllocation, then a second pair around
 * Free for CheckRelease. Only differences are judged, so blocks that were live before the test do
 * not matter.
 */
#include "selftests/CoreSelfTests.h"

#include "ErrorHandler.h"
#include "MemoryManager.h"

namespace Varnoth::Core {

namespace {

constexpr ULong kBlockSize = 8;

// Differences wrap at 32 bits, as the figures do.
void CheckAllocation(const MemoryStatus& before, const MemoryStatus& after) {
  // A count that fell from 5 to 4 gives 0xFFFFFFFF, which lands in the second message.
  const ULong liveBlocks = after.uiAllocsCurrent - before.uiAllocsCurrent;
  if (liveBlocks == 0) Raise("Calling new produced no allocs");
  if (liveBlocks > 1) Raise("Calling new produced more allocs than expected");
  const ULong allocations = after.uiAllocsTotal - before.uiAllocsTotal;
  if (allocations == 0) Raise("Calling new produced no allocs to increment");
  if (allocations > 1) Raise("Calling new produced more allocs than expected");
  // Only a lower bound: a block may cost more than the bytes asked for.
  if (after.uiMemoryUsedCurrent - before.uiMemoryUsedCurrent < kBlockSize) {
    Raise("Calling new allocated less memory than expected");
  }
}

void CheckRelease(const MemoryStatus& start, const MemoryStatus& before, const MemoryStatus& after) {
  const ULong liveBlocks = before.uiAllocsCurrent - after.uiAllocsCurrent;
  if (liveBlocks == 0) Raise("Calling delete do not reduce allocs");
  if (liveBlocks > 1) Raise("Calling delete has liberated more allocs than expected");
  // Compared with the figure from before Alloc, so the whole round trip must cancel out, overhead
  // included.
  if (after.uiMemoryUsedCurrent != start.uiMemoryUsedCurrent) {
    Raise("Calling delete has not liberated the same memory allocated");
  }
}

}  // namespace

void CMemoryTest::Run() {
  CMemoryManager& memory = *CKernel::GetInstance().GetMemoryManager();
  const MemoryStatus start = memory.GetMemoryStatus();
  void* block = memory.Alloc(kBlockSize);
  const MemoryStatus allocated = memory.GetMemoryStatus();
  if (block == nullptr) Raise("Calling new failed");
  try {
    CheckAllocation(start, allocated);
  } catch (...) {
    memory.Free(block);  // a failed check must not leave the block behind
    throw;
  }

  const MemoryStatus beforeFree = memory.GetMemoryStatus();
  memory.Free(block);
  CheckRelease(start, beforeFree, memory.GetMemoryStatus());
}

}  // namespace Varnoth::Core
