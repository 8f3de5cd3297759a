#pragma once
// Blocks of up to 512 bytes in 65 size classes, served from 8192-byte pages of the region's high
// part. A block has no header: the last byte of its page names its class.
#include "BaseObject.h"
#include "memory/MemoryData.h"
#include "memory/MemoryStatistics.h"
#include "memory/SmallPageTable.h"

namespace Varnoth::Core {

// The blocks of one size.
class CFixedSizeAllocator : public CBaseObject {
public:
  static constexpr ULong kMaxPages = 5000;
  static constexpr Byte kFreeFill = 0xB6;
  static constexpr Byte kAllocatedFill = 0xBA;

  struct PageEntry {
    Byte* page;
    ULong firstFree;  // index of the first free block; each free block holds the next index
    ULong freeCount;
  };

  const char* GetName() override { return "CFixedSizeAllocator"; }

  void Setup(Byte classIndex, ULong size, CSmallPageTable& pageTable);
  // A block of this class. When every page is full the offered pool page is taken, and
  // `nextPoolPage` receives the pool index stored in it; otherwise it is -1.
  Byte* Alloc(Byte* offeredPage, Long& nextPoolPage);
  // Takes a block back; answers a page the pool should have back, or null.
  Byte* Free(Byte* block);
  void EnableRealtimeStats(bool on) { m_stats.Enable(on); }

  ULong GetSize() const { return m_size; }
  ULong GetBlocksPerPage() const { return m_blocksPerPage; }
  ULong GetBytesInUse() const { return m_bytesInUse; }
  ULong GetPeakBytes() const { return m_peakBytes; }
  ULong GetLiveBlocks() const { return m_liveBlocks; }
  ULong GetAllocationCount() const { return m_allocationCount; }
  ULong GetPagesInUse() const { return m_pagesInUse; }
  ULong GetPeakPages() const { return m_peakPages; }
  const PageEntry& GetPage(ULong index) const { return m_pages[index]; }
  // The bytes of a page that no block of this class covers.
  ULong PageWaste() const;

private:
  bool HasFreeBlock(Long index) const;
  Long FirstPageWithFreeBlock() const;
  Long AddPage(Byte* page, Long& nextPoolPage);
  void InitPage(PageEntry& entry, Byte* page);
  Byte* TakeBlock(PageEntry& entry);
  Long FindPage(const Byte* block) const;
  void ReleaseBlock(PageEntry& entry, Byte* block);
  // Keeps at most one empty page; answers the page to give back, or null.
  Byte* DropEmptyPage();

  ULong m_peakBytes = 0;
  ULong m_bytesInUse = 0;
  ULong m_allocationCount = 0;
  ULong m_liveBlocks = 0;
  ULong m_peakPages = 0;
  CRealtimeStats m_stats;
  Byte m_classIndex = 0;
  ULong m_size = 0;
  ULong m_blocksPerPage = 0;
  CSmallPageTable* m_pageTable = nullptr;
  PageEntry m_pages[kMaxPages];
  ULong m_pagesInUse = 0;
  Long m_allocationPage = -1;
  Long m_releasePage = -1;
};

class CSmallObjectAllocator : public CBaseObject {
public:
  static constexpr ULong kSmallPageSize = 8192;
  static constexpr ULong kLargestSmallSize = 512;
  static constexpr ULong kClassCount = 65;

  struct Statistics {
    ULong bytesHandedOut;
    ULong bytesRequested;
    ULong allocationCount;
    ULong allocationCycles;
    ULong releaseCount;
    ULong releaseCycles;
    ULong bytesInUse;  // the sums over the size classes
    ULong peakBytes;
    ULong liveBlocks;
  };

  const char* GetName() override { return "CSmallObjectAllocator"; }

  void Init(Byte part, CMemoryData& data);
  Byte* Alloc(ULong size, CMemoryData& data);
  void Free(Byte* block);
  Statistics GetStatistics() const;
  void EnableRealtimeStats(bool on);

  Byte GetPartID() const { return m_partID; }
  ULong GetFreePoolPages() const { return m_freePoolPages; }
  const CFixedSizeAllocator& GetSizeClass(ULong index) const { return m_classes[index]; }
  static ULong ClassOf(ULong size) { return size <= 4 ? 0 : (size + 7) / 8; }
  static Byte* PageOf(const void* block);

private:
  Byte* PoolPage(Long index) const { return m_poolBase + static_cast<Int64>(index) * kSmallPageSize; }
  // Commits a chunk of `systemPages` at the bottom of the high part, with its page records; a
  // refusal is fatal with `outOfMemory`.
  Byte* CommitChunk(ULong systemPages, const char* outOfMemory, ULong& committed, CMemoryData& data);
  void MakePool(Byte* chunk, ULong bytes);
  // The class took the offered page: the pool moves on, and is refilled when it runs empty.
  void TakePoolPage(Long nextPoolPage, const CFixedSizeAllocator& taker, CMemoryData& data);
  void ReturnToPool(Byte* page);

  ULong m_bytesHandedOut = 0;
  ULong m_bytesRequested = 0;
  ULong m_allocationCount = 0;
  ULong m_allocationCycles = 0;
  ULong m_releaseCount = 0;
  ULong m_releaseCycles = 0;
  Byte m_partID = CMemoryData::eNoPart;
  Byte* m_poolBase = nullptr;
  ULong m_freePoolPages = 0;
  Long m_firstFreePoolPage = -1;
  CFixedSizeAllocator m_classes[kClassCount];
  CSmallPageTable m_pageTable;
};

}  // namespace Varnoth::Core
