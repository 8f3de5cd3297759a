#pragma once
// Blocks of up to 512 bytes in 65 size classes, served from 8192-byte pages of the region's high
// part. A block has no header: the last byte of its page names its class, and the page's record
// (SmallPageTable.h), found from the block's address, holds the page's state. Allocation takes a
// block from the first page of its class's list of pages with a free block, release puts it back
// into its own page: neither searches.
#include <cstring>

#include "BaseObject.h"
#include "MemoryManager.h"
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

  const char* GetName() override { return "CFixedSizeAllocator"; }

  // `pages` holds room for kMaxPages entries: the class's page table, kept apart so that the
  // classes' own fields lie close together.
  void Setup(Byte classIndex, ULong size, CSmallPageTable& pageTable, SmallPage** pages);

  [[gnu::always_inline]] bool HasFreeBlock() const { return m_withFree != nullptr; }

  // A block of the first page with a free block; there must be one (HasFreeBlock).
  [[gnu::always_inline]] Byte* Alloc() {
    SmallPage& page = *m_withFree;
    if (&page == m_emptyPage) m_emptyPage = nullptr;
    ULong index = page.firstFree;
    Byte* block = page.page + index * m_size;
    page.MarkUsed(index);
    page.firstFree = static_cast<ULong>(ReadLink(block));
    if (--page.freeCount == 0) UnlinkWithFree(page);
    std::memset(block, kAllocatedFill, m_size);
    m_stats.Allocated(m_size);
    m_bytesInUse += m_size;
    if (m_bytesInUse > m_peakBytes) m_peakBytes = m_bytesInUse;
    ++m_allocationCount;
    ++m_liveBlocks;
    return block;
  }

  // Sets a page from the pool up for this class, as its first page with a free block. Fatal when
  // the class has all the pages it may have.
  void AddPage(Byte* address);

  // Takes a block of one of this class's pages back; answers whether the page, now empty, goes
  // back to the pool. Anything but a live block of the page is fatal.
  [[gnu::always_inline]] bool Free(SmallPage& page, Byte* block) {
    ULong offset = static_cast<ULong>(block - page.page);
    ULong index = IndexOf(offset);
    // Past the last block, or between two blocks, or a block already free: no live block.
    if (index * m_size != offset || page.IsFree(index)) {
      CMemoryManager::RaiseInvalidAddress(block);
    }
    std::memset(block, kFreeFill, m_size);
    WriteLink(block, static_cast<Long>(page.firstFree));
    page.firstFree = index;
    page.MarkFree(index);
    if (page.freeCount++ == 0) PushWithFree(page);
    m_stats.Released(m_size);
    m_bytesInUse -= m_size;
    --m_liveBlocks;
    return page.freeCount == m_blocksPerPage && GivesEmptyPageBack(page);
  }

  void EnableRealtimeStats(bool on) { m_stats.Enable(on); }

  ULong GetSize() const { return m_size; }
  ULong GetBlocksPerPage() const { return m_blocksPerPage; }
  ULong GetBytesInUse() const { return m_bytesInUse; }
  ULong GetPeakBytes() const { return m_peakBytes; }
  ULong GetLiveBlocks() const { return m_liveBlocks; }
  ULong GetAllocationCount() const { return m_allocationCount; }
  ULong GetPagesInUse() const { return m_pagesInUse; }
  ULong GetPeakPages() const { return m_peakPages; }
  const SmallPage& GetPage(ULong index) const { return *m_pages[index]; }
  // The bytes of a page that no block of this class covers.
  ULong PageWaste() const;

  // Links are 32-bit indices stored in the first bytes of a free block or page.
  [[gnu::always_inline]] static Long ReadLink(const Byte* at) {
    Long link;
    std::memcpy(&link, at, sizeof link);
    return link;
  }
  [[gnu::always_inline]] static void WriteLink(Byte* at, Long link) { std::memcpy(at, &link, sizeof link); }

private:
  // The block index of an offset in the page, without a division: exact for every offset of a
  // page and every class size (checked where the multipliers are made).
  [[gnu::always_inline]] ULong IndexOf(ULong offset) const {
    return static_cast<ULong>((UInt64{offset} * m_indexMultiplier) >> 32);
  }
  void InitPage(SmallPage& page, Byte* address);
  [[gnu::always_inline]] void PushWithFree(SmallPage& page) {
    page.previousWithFree = nullptr;
    page.nextWithFree = m_withFree;
    if (m_withFree != nullptr) m_withFree->previousWithFree = &page;
    m_withFree = &page;
  }
  [[gnu::always_inline]] void UnlinkWithFree(SmallPage& page) {
    (page.previousWithFree != nullptr ? page.previousWithFree->nextWithFree : m_withFree) = page.nextWithFree;
    if (page.nextWithFree != nullptr) page.nextWithFree->previousWithFree = page.previousWithFree;
  }
  // A class keeps one empty page; a second one leaves the class.
  bool GivesEmptyPageBack(SmallPage& page);

  ULong m_peakBytes = 0;
  ULong m_bytesInUse = 0;
  ULong m_allocationCount = 0;
  ULong m_liveBlocks = 0;
  ULong m_peakPages = 0;
  CRealtimeStats m_stats;
  Byte m_classIndex = 0;
  ULong m_size = 0;
  ULong m_blocksPerPage = 0;
  UInt64 m_indexMultiplier = 0;
  CSmallPageTable* m_pageTable = nullptr;
  SmallPage* m_withFree = nullptr;
  SmallPage* m_emptyPage = nullptr;
  SmallPage** m_pages = nullptr;
  ULong m_pagesInUse = 0;
};

class CSmallObjectAllocator : public CBaseObject {
public:
  static constexpr ULong kSmallPageSize = CSmallPageTable::kPageSize;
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

  [[gnu::always_inline]] Byte* Alloc(ULong size, CMemoryData& data) {
    CCycleCounter timing(m_allocationCycles);
    CFixedSizeAllocator& sizeClass = m_classes[ClassOf(size)];
    if (!sizeClass.HasFreeBlock()) AddPage(sizeClass, data);
    m_bytesHandedOut += sizeClass.GetSize();
    m_bytesRequested += size;
    ++m_allocationCount;
    return sizeClass.Alloc();
  }

  // A block of the high part.
  [[gnu::always_inline]] void Free(Byte* block) {
    CCycleCounter timing(m_releaseCycles);
    SmallPage& page = m_pageTable.Of(block);
    if (page.owner == nullptr) CMemoryManager::RaiseInvalidAddress(block);
    if (page.owner->Free(page, block)) ReturnToPool(page.page);
    ++m_releaseCount;
  }

  Statistics GetStatistics() const;
  void EnableRealtimeStats(bool on);

  Byte GetPartID() const { return m_partID; }
  ULong GetFreePoolPages() const { return m_freePoolPages; }
  const CFixedSizeAllocator& GetSizeClass(ULong index) const { return m_classes[index]; }
  [[gnu::always_inline]] static ULong ClassOf(ULong size) { return size <= 4 ? 0 : (size + 7) / 8; }
  static Byte* PageOf(const void* block);

private:
  Byte* PoolPage(Long index) const { return m_poolBase + static_cast<Int64>(index) * kSmallPageSize; }
  // Commits a chunk of `systemPages` at the bottom of the high part, with its page records; a
  // refusal is fatal with `outOfMemory`.
  Byte* CommitChunk(ULong systemPages, const char* outOfMemory, ULong& committed, CMemoryData& data);
  void MakePool(Byte* chunk, ULong bytes);
  // Gives a class whose pages are all full the pool's first page.
  void AddPage(CFixedSizeAllocator& sizeClass, CMemoryData& data);
  void ReturnToPool(Byte* page);

  ULong m_bytesHandedOut = 0;
  ULong m_bytesRequested = 0;
  ULong m_allocationCount = 0;
  CCycleCount m_allocationCycles;
  ULong m_releaseCount = 0;
  CCycleCount m_releaseCycles;
  Byte m_partID = CMemoryData::eNoPart;
  Byte* m_poolBase = nullptr;
  ULong m_freePoolPages = 0;
  Long m_firstFreePoolPage = -1;
  CFixedSizeAllocator m_classes[kClassCount];
  CSmallPageTable m_pageTable;
  SmallPage* m_classPages[kClassCount][CFixedSizeAllocator::kMaxPages] = {};
};

}  // namespace Varnoth::Core
