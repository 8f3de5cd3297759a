/*
 * Serves allocations from one heap of adjoining blocks, after Init has committed its first pages.
 * An allocation tries the deferred list, then the bins, then cuts from the top block, which grows
 * by committing more pages. A release merges the block with binned neighbours and defers it, or
 * lets the top block absorb it. Each header repeats the size of the block before, so whoever
 * changes a block's size must also update the block after it, unless the block is the top one.
 */
#include "memory/BigObjectAllocator.h"

#include <cstdint>
#include <cstring>

#include "MemoryManager.h"

namespace Varnoth::Core {

namespace {

using Block = CBigObjectAllocator::Block;

constexpr ULong kHeader = CBigObjectAllocator::kHeaderSize;
// Sizes are multiples of 8, which leaves their low bits free for flags. kInUse and kDeferred
// belong to sizeAndFlags; kTop has the same value as kInUse but belongs to prevSizeAndTop.
constexpr ULong kInUse = 1;
constexpr ULong kDeferred = 2;
constexpr ULong kTop = 1;
// A deferred block is handed out whole to a request of its own 512-byte bracket.
constexpr ULong kBracket = 512;

void MakeBlock(Block* block, ULong prevSizeAndTop, ULong size) {
  block->prevSizeAndTop = prevSizeAndTop;
  block->sizeAndFlags = size;
  block->previous = nullptr;
  block->next = nullptr;
}

}  // namespace

void CBigObjectAllocator::Init(Byte part, CMemoryData& data) {
  m_partID = part;
  for (Block*& bin : m_bins) bin = nullptr;
  m_deferred = nullptr;
  m_deferredCount = 0;
  m_binnedCount = 0;
  ULong committed = 0;
  Byte* page = data.Commit(part, 0, committed);
  if (page == nullptr) {
    CMemoryManager::RaiseFatal("BigObjectAllocator initialization: Out of memory");
  }
  m_top = FirstBlock(data);
  // All committed bytes form one top block. Its previous size of 0 tells Coalesce that nothing
  // lies before it.
  MakeBlock(m_top, kTop, committed - kHeader);
}

// The helpers are inline: a function of a shared library that is not may be replaced by another
// module's and is called through the symbol table, never inlined.
inline Byte* CBigObjectAllocator::AllocCounted(ULong size, ULong requested, CMemoryData& data) {
  return CCycleCounter::Run(m_allocationCycles, [&] {
    // Refused before rounding, which would wrap for sizes near 4 GB.
    if (size > data.GetReservedSize()) data.RaiseExhausted(requested);
    ULong blockSize = BlockSizeFor(size);
    // The deferred list comes first because walking it also merges the blocks it passes over into
    // the bins or the top block, where the next two steps can find them.
    Block* block = TakeDeferred(blockSize, data);
    if (block == nullptr) block = TakeFromBins(blockSize);
    if (block == nullptr) block = TakeFromTop(blockSize, data);
    CountAllocation(block, requested);
    return block->Payload();
  });
}

Byte* CBigObjectAllocator::Alloc(ULong size, CMemoryData& data) { return AllocCounted(size, size, data); }

// Pops until a block fits, newest first; the blocks behind it stay deferred. For a size of 600 a
// block of 1000 is taken whole, as both lie in bracket 1 (512 to 1023), but one of 1024 is in
// bracket 2 and goes to the bins.
inline Block* CBigObjectAllocator::TakeDeferred(ULong size, CMemoryData& data) {
  while (m_deferred != nullptr) {
    Block* block = PopDeferred();
    // Both conditions at once: one branch instead of two on data that varies.
    if ((block->Size() >= size) & (block->Size() / kBracket == size / kBracket)) {
      block->sizeAndFlags |= kInUse;
      return block;
    }
    Coalesce(block, true, data);
  }
  return nullptr;
}

// A request for 3000 looks in bin 2 (2049 to 4096): with blocks of 4000, 3200 and 2800 there, the
// walk stops at 2800 and 3200 is taken.
inline Block* CBigObjectAllocator::TakeFromBins(ULong size) {
  if (m_binnedCount == 0) return nullptr;
  ULong index = BinOf(size);
  Block* chosen = nullptr;
  // Bins run from the largest block down: the first of exactly this size, else the smallest that fits.
  for (Block* block = m_bins[index]; block != nullptr && block->Size() >= size; block = block->next) {
    chosen = block;
    if (block->Size() == size) break;
  }
  // Any block of a higher bin is large enough; the head taken here is the largest of its bin.
  for (ULong above = index + 1; chosen == nullptr && above < kBinCount; ++above) chosen = m_bins[above];
  if (chosen == nullptr) return nullptr;
  Unlink(chosen);
  Split(chosen, size);
  return chosen;
}

inline Block* CBigObjectAllocator::TakeFromTop(ULong size, CMemoryData& data) {
  if (m_top->Size() < size) GrowTop(0, size - m_top->Size(), data);
  Block* block = m_top;
  m_top = Split(block, size);
  // Split left no rest, so the whole top block was handed out. The heap must still end in a top
  // block, and a new one is made right behind it.
  if (m_top == nullptr) GrowTop(block->Size(), 0, data);
  return block;
}

inline Block* CBigObjectAllocator::Split(Block* block, ULong size) {
  ULong whole = block->Size();
  bool wasTop = block->IsTop();
  block->prevSizeAndTop &= ~kTop;
  block->sizeAndFlags = (block->sizeAndFlags & ~kDeferred) | kInUse;
  // The rest needs a payload above 512 bytes. Cutting 600 from 2000 leaves 2000 - 600 - 8 = 1392,
  // but a block of 1100 is handed out whole.
  if (whole <= size + kSplitMargin) return nullptr;
  block->SetSize(size);
  Block* rest = block->After();
  MakeBlock(rest, size, whole - size - kHeader);
  if (wasTop) {
    rest->prevSizeAndTop |= kTop;
    return rest;
  }
  rest->After()->SetPrevSize(rest->Size());
  PushDeferred(rest);
  return nullptr;
}

void CBigObjectAllocator::GrowTop(ULong prevSize, ULong shortfall, CMemoryData& data) {
  ULong committed = 0;
  Byte* pages = data.Commit(m_partID, shortfall + kHeader, committed);
  if (pages == nullptr) {
    CMemoryManager::RaiseFatal("BigObjectAllocator allocation: Out of memory");
  }
  if (m_top != nullptr) {
    // The new pages continue the top block, so they add to its payload without another header.
    m_top->SetSize(m_top->Size() + committed);
    return;
  }
  m_top = reinterpret_cast<Block*>(pages);
  MakeBlock(m_top, prevSize | kTop, committed - kHeader);
}

Byte* CBigObjectAllocator::AllocAligned(ULong size, CMemoryData& data) {
  // Tested before the header size is added, since that sum could wrap to a small number and pass
  // the test in AllocCounted.
  if (size > data.GetReservedSize()) data.RaiseExhausted(size);
  // The room for the shift is the heap's, not the caller's: the request is counted as asked.
  Byte* payload = AllocCounted(size + kHeader, size, data);
  if (reinterpret_cast<std::uintptr_t>(payload) % kPlatformAlignment == 0) return payload;
  // Payloads are 8-byte aligned, so this one is exactly 8 off. The zeroed bytes sit where
  // FreeAligned looks for a header and read as not in use.
  std::memset(payload, 0, kHeader);
  return payload + kHeader;
}

void CBigObjectAllocator::FreeAligned(Byte* address, CMemoryData& data) {
  const Block* header = Block::OfPayload(address);
  // The range test comes first so that no header is read from before the heap. An address that was
  // not shifted has its real header in front, with the in-use bit set.
  bool shifted = address >= FirstBlock(data)->Payload() + kHeader && !header->InUse();
  Free(shifted ? address - kHeader : address, data);
}

void CBigObjectAllocator::Free(Byte* payload, CMemoryData& data) {
  CCycleCounter::Run(m_releaseCycles, [&] {
    Block* block = CheckedBlock(payload, data);
    // Taken before Coalesce, which may change the block's size by merging.
    ULong bytes = block->Size() + kHeader;
    block->sizeAndFlags &= ~kInUse;
    Coalesce(block, false, data);
    m_currentBytes -= bytes;
    --m_liveBlocks;
    ++m_releaseCount;
    m_stats.Released(bytes);
  });
}

inline Block* CBigObjectAllocator::CheckedBlock(Byte* payload, const CMemoryData& data) const {
  // A double free or an address that was never handed out would corrupt the bins.
  Byte* heapEnd = data.GetLowTop();
  Block* block = Block::OfPayload(payload);
  // The order matters: range and alignment are tested before the header is read, and the size
  // before it is used to reach the block after.
  bool valid = payload >= FirstBlock(data)->Payload() && payload < heapEnd &&
               (payload - data.GetLowBegin()) % kPayloadAlignment == 0 && block->InUse() && !block->IsDeferred() &&
               !block->IsTop() && block->Size() <= static_cast<ULong>(heapEnd - payload) &&
               block->After()->PrevSize() == block->Size();
  if (!valid) CMemoryManager::RaiseInvalidAddress(payload);
  return block;
}

inline void CBigObjectAllocator::Coalesce(Block* block, bool binning, CMemoryData& data) {
  // A previous size of 0 marks the first block. Deferred neighbours are left alone, since their
  // list is linked one way only; they get their chance to merge when they are popped.
  if (block->PrevSize() != 0 && block->Before()->IsBinned()) {
    Block* before = block->Before();
    // Unlink finds the bin from the block's size, so it must run before the merge changes that
    // size.
    Unlink(before);
    MergeWithNext(before);
    block = before;
  }
  if (block->After()->IsTop()) {
    BecomeTop(block, data);
    return;
  }
  if (block->After()->IsBinned()) {
    Unlink(block->After());
    MergeWithNext(block);
  }
  if (binning) {
    InsertIntoBin(block);
  } else {
    PushDeferred(block);
  }
}

inline void CBigObjectAllocator::MergeWithNext(Block* block) {
  // The second header becomes payload: 600 and 1000 merge into 1608. After() then already reaches
  // the block behind both.
  block->SetSize(block->Size() + block->After()->Size() + kHeader);
  block->After()->SetPrevSize(block->Size());
}

void CBigObjectAllocator::BecomeTop(Block* block, CMemoryData& data) {
  ULong size = block->Size() + m_top->Size() + kHeader;
  MakeBlock(block, block->PrevSize() | kTop, size);
  m_top = block;
  if (size < kTopReleaseSize) return;
  ULong released = 0;
  data.Decommit(m_partID, size, released);
  // The top block must end where the committed memory ends, so it shrinks by what was really
  // released.
  m_top->SetSize(size - released);
}

inline void CBigObjectAllocator::InsertIntoBin(Block* block) {
  block->sizeAndFlags &= ~(kInUse | kDeferred);
  Block** link = &m_bins[BinOf(block->Size())];
  Block* previous = nullptr;
  // Keeps the bin in falling order, which the search in TakeFromBins relies on; a block goes in
  // front of others of its size.
  while (*link != nullptr && (*link)->Size() > block->Size()) {
    previous = *link;
    link = &previous->next;
  }
  block->previous = previous;
  block->next = *link;
  if (block->next != nullptr) block->next->previous = block;
  *link = block;
  ++m_binnedCount;
}

inline void CBigObjectAllocator::Unlink(Block* block) {
  Block** link = block->previous != nullptr ? &block->previous->next : &m_bins[BinOf(block->Size())];
  *link = block->next;
  if (block->next != nullptr) block->next->previous = block->previous;
  --m_binnedCount;
}

inline void CBigObjectAllocator::PushDeferred(Block* block) {
  block->sizeAndFlags |= kDeferred;
  block->previous = nullptr;
  block->next = m_deferred;
  m_deferred = block;
  ++m_deferredCount;
}

inline Block* CBigObjectAllocator::PopDeferred() {
  Block* block = m_deferred;
  m_deferred = block->next;
  --m_deferredCount;
  block->sizeAndFlags &= ~kDeferred;
  return block;
}

inline void CBigObjectAllocator::CountAllocation(const Block* block, ULong requested) {
  // Headers count here but not in m_bytesRequested: a request for 600 bytes adds 608 to one and
  // 600 to the other.
  ULong bytes = block->Size() + kHeader;
  m_bytesHandedOut += bytes;
  m_currentBytes += bytes;
  m_bytesRequested += requested;
  if (m_currentBytes > m_peakBytes) m_peakBytes = m_currentBytes;
  ++m_allocationCount;
  ++m_liveBlocks;
  m_stats.Allocated(bytes);
}

float CBigObjectAllocator::MeasureFragmentation(const CMemoryData& data) {
  UInt64 freeBytes = 0;
  ULong largest = 0;
  for (Block* block = FirstBlock(data);; block = block->After()) {
    if (!block->InUse()) {
      freeBytes += block->Size();
      if (block->Size() > largest) largest = block->Size();
    }
    if (block->IsTop()) break;
  }
  // Free blocks of 1000 and 3000 bytes give 100 * (4000 - 3000) / 4000 = 25. With nothing free the
  // result is 0, which avoids a division by zero.
  m_fragmentation = freeBytes == 0 ? 0.0f : 100.0f * static_cast<float>(freeBytes - largest) / static_cast<float>(freeBytes);
  return m_fragmentation;
}

}  // namespace Varnoth::Core
