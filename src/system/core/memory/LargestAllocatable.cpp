// How large a block the heap can still hand out, for callers that size a block from outside
// data and must refuse what the heap cannot hold instead of running it into its fatal error.
#include <algorithm>
#include <cstdint>

#include "MemoryManager.h"
#include "Platform/Memory.h"
#include "memory/BigObjectAllocator.h"
#include "memory/MemoryData.h"

namespace Varnoth::Core {

namespace {

using Block = CBigObjectAllocator::Block;

// Operator new asks for a header more and every request is rounded up to the payload alignment.
constexpr UInt64 kRequestOverhead = CBigObjectAllocator::kHeaderSize + CBigObjectAllocator::kPayloadAlignment;
// A block that the request leaves no split-off rest of may be the top block, whose successor then
// takes a page more: with this much to spare, it leaves a rest.
constexpr UInt64 kSplitRest = CBigObjectAllocator::kHeaderSize + CBigObjectAllocator::kSplitMargin;

UInt64 LargestFreeBlock(const CBigObjectAllocator& big) {
  UInt64 largest = 0;
  // A bin holds larger blocks than the bins below it, its largest first.
  for (ULong bin = CBigObjectAllocator::kBinCount; bin-- > 0 && largest == 0;)
    if (const Block* block = big.GetBin(bin)) largest = block->Size();
  // A deferred block outside the request's bracket is binned by the request itself, then taken.
  for (const Block* block = big.GetDeferred(); block != nullptr; block = block->next)
    largest = std::max<UInt64>(largest, block->Size());
  return largest;
}

// The top block grows into the uncommitted pages, whole pages at a time.
UInt64 LargestTopBlock(const CBigObjectAllocator& big, const CMemoryData& data) {
  UInt64 room = static_cast<UInt64>(data.GetHighBottom() - data.GetLowTop());
  UInt64 reach = big.GetTop()->Size() + room;
  return reach > data.GetPageSize() ? reach - data.GetPageSize() : 0;
}

}  // namespace

ULong CMemoryManager::GetLargestAllocatable() {
  if (!m_initialised || m_bFatalError) return UINT32_MAX;
  Platform::CEngineHeapGuard guard;
  UInt64 largest = std::max(LargestFreeBlock(*m_bigObjectAllocator), LargestTopBlock(*m_bigObjectAllocator, *m_memoryData));
  UInt64 spared = kSplitRest + kRequestOverhead;
  return static_cast<ULong>(largest > spared ? largest - spared : 0);
}

}  // namespace Varnoth::Core
