#pragma once
// Blocks of more than 512 bytes: one boundary-tagged heap in the region's low part. Freed blocks
// wait on a deferred list and are sorted into 22 bins by power of two at the next allocation.
//
// Blocks lie end to end from the start of the low part, each an 8-byte header and a payload whose
// size is a multiple of 8, so payloads are 8-byte aligned. The last block, the top block, reaches
// the committed end. Operator new, which must return 16-byte aligned memory, goes through
// AllocAligned and FreeAligned.
#include <bit>

#include "BaseObject.h"
#include "memory/MemoryData.h"
#include "memory/MemoryStatistics.h"

namespace Varnoth::Core {

class CBigObjectAllocator : public CBaseObject {
public:
  static constexpr ULong kBinCount = 22;
  static constexpr ULong kHeaderSize = 8;
  static constexpr ULong kPayloadAlignment = 8;
  static constexpr ULong kPlatformAlignment = 16;
  // A split leaves the rest as a block of its own only when that is larger than a small object.
  static constexpr ULong kSplitMargin = 520;
  // A top block this large gives its pages back.
  static constexpr ULong kTopReleaseSize = 262144;

  struct Block {
    ULong prevSizeAndTop;  // bit 0: the top block; the rest: payload size of the block before (0: none)
    ULong sizeAndFlags;    // payload size; bit 0: in use; bit 1: on the deferred list
    // Inside the payload, only while the block is free: its neighbours in a bin or on the deferred list.
    Block* previous;
    Block* next;

    ULong Size() const { return sizeAndFlags & ~3u; }
    ULong PrevSize() const { return prevSizeAndTop & ~1u; }
    bool IsTop() const { return (prevSizeAndTop & 1u) != 0; }
    bool InUse() const { return (sizeAndFlags & 1u) != 0; }
    bool IsDeferred() const { return (sizeAndFlags & 2u) != 0; }
    // Neither in use nor deferred nor the top block: the three flags tested at once, one branch
    // on data that varies instead of three.
    bool IsBinned() const { return ((sizeAndFlags & 3u) | (prevSizeAndTop & 1u)) == 0; }
    void SetSize(ULong size) { sizeAndFlags = size | (sizeAndFlags & 3u); }
    void SetPrevSize(ULong size) { prevSizeAndTop = size | (prevSizeAndTop & 1u); }
    Byte* Payload() { return reinterpret_cast<Byte*>(this) + kHeaderSize; }
    Block* After() { return reinterpret_cast<Block*>(Payload() + Size()); }
    Block* Before() { return reinterpret_cast<Block*>(reinterpret_cast<Byte*>(this) - PrevSize() - kHeaderSize); }
    static Block* OfPayload(void* payload) { return reinterpret_cast<Block*>(static_cast<Byte*>(payload) - kHeaderSize); }
  };

  const char* GetName() override { return "CBigObjectAllocator"; }

  void Init(Byte part, CMemoryData& data);
  Byte* Alloc(ULong size, CMemoryData& data);
  void Free(Byte* payload, CMemoryData& data);
  // A 16-byte aligned payload of at least `size` bytes. A block whose payload lies 8 bytes off is
  // handed out 8 bytes in, behind a word whose in-use bit is clear, which no live block's header has.
  Byte* AllocAligned(ULong size, CMemoryData& data);
  // Frees what AllocAligned or Alloc handed out.
  void FreeAligned(Byte* address, CMemoryData& data);
  void EnableRealtimeStats(bool on) { m_stats.Enable(on); }
  // Percentage of the free bytes (top block included) outside the largest free block.
  float MeasureFragmentation(const CMemoryData& data);

  // The payload size a request is served with.
  static ULong BlockSizeFor(ULong request) {
    return static_cast<ULong>((UInt64{request} + kPayloadAlignment - 1) & ~UInt64{kPayloadAlignment - 1});
  }
  static ULong BinOf(ULong size) {
    ULong log2 = size <= 1 ? 0 : static_cast<ULong>(std::bit_width(size - 1));
    if (log2 <= 10) return 0;
    return log2 - 10 < kBinCount ? log2 - 10 : kBinCount - 1;
  }
  // The first block of the heap; the others follow through After() up to the top block.
  static Block* FirstBlock(const CMemoryData& data) {
    return reinterpret_cast<Block*>(data.GetLowBegin());
  }

  Byte GetPartID() const { return m_partID; }
  Block* GetTop() const { return m_top; }
  Block* GetBin(ULong index) const { return m_bins[index]; }
  Block* GetDeferred() const { return m_deferred; }
  ULong GetDeferredCount() const { return m_deferredCount; }
  ULong GetBinnedCount() const { return m_binnedCount; }
  ULong GetBytesHandedOut() const { return m_bytesHandedOut; }
  ULong GetBytesRequested() const { return m_bytesRequested; }
  ULong GetCurrentBytes() const { return m_currentBytes; }
  ULong GetPeakBytes() const { return m_peakBytes; }
  ULong GetAllocationCount() const { return m_allocationCount; }
  ULong GetLiveBlocks() const { return m_liveBlocks; }
  ULong GetAllocationCycles() const { return m_allocationCycles.GetTotal(); }
  ULong GetReleaseCount() const { return m_releaseCount; }
  ULong GetReleaseCycles() const { return m_releaseCycles.GetTotal(); }
  float GetFragmentation() const { return m_fragmentation; }

private:
  // A block for `size` bytes, counted in the statistics as a request of `requested` bytes.
  Byte* AllocCounted(ULong size, ULong requested, CMemoryData& data);
  Block* TakeDeferred(ULong size, CMemoryData& data);
  Block* TakeFromBins(ULong size);
  Block* TakeFromTop(ULong size, CMemoryData& data);
  // Cuts `size` bytes off a block and marks it in use; answers the rest when it is the new top.
  Block* Split(Block* block, ULong size);
  void GrowTop(ULong prevSize, ULong shortfall, CMemoryData& data);
  void Coalesce(Block* block, bool binning, CMemoryData& data);
  void MergeWithNext(Block* block);
  void BecomeTop(Block* block, CMemoryData& data);
  void InsertIntoBin(Block* block);
  void Unlink(Block* block);
  void PushDeferred(Block* block);
  Block* PopDeferred();
  // A live block of this heap at `payload`; anything else is fatal.
  Block* CheckedBlock(Byte* payload, const CMemoryData& data) const;
  void CountAllocation(const Block* block, ULong requested);

  ULong m_bytesHandedOut = 0;
  ULong m_bytesRequested = 0;
  ULong m_currentBytes = 0;
  ULong m_peakBytes = 0;
  ULong m_allocationCount = 0;
  ULong m_liveBlocks = 0;
  CCycleCount m_allocationCycles;
  ULong m_releaseCount = 0;
  CCycleCount m_releaseCycles;
  float m_fragmentation = 0.0f;
  CRealtimeStats m_stats;
  Byte m_partID = CMemoryData::eNoPart;
  Block* m_bins[kBinCount] = {};
  Block* m_deferred = nullptr;
  ULong m_deferredCount = 0;
  ULong m_binnedCount = 0;
  Block* m_top = nullptr;
};

}  // namespace Varnoth::Core
