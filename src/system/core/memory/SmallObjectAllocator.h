#pragma once
// Blocks of up to 512 bytes in 65 size classes, served from 8192-byte pages of the region's high
// part. A block has no header: the last byte of its page names its class, and the page's record
// (SmallPageTable.h), found from the block's address, holds the page's state. Allocation takes a
// block from the first page of its class's list of pages with a free block, release puts it back
// into its own page: neither searches.
#include <cstring>

#include "BaseObject.h"
#include "MemoryManager.h"
#include "memory/BlockFill.h"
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

  [[gnu::always_inline]] bool HasFreeBlock() const { return m_hot.withFree != nullptr; }

  // A block of the first page with a free block; there must be one (HasFreeBlock). `size` is the
  // class's block size, computed by the caller from the request: known early, it decides the
  // fill's stores without waiting for the class's fields.
  [[gnu::always_inline]] Byte* Alloc(ULong size) {
    Hot& hot = m_hot;
    SmallPage& page = *hot.withFree;
    ULong freeCount = page.freeCount;
    // Only the class's one empty page, or a page just laid out, has every block free.
    if (freeCount == hot.blocksPerPage) m_emptyPage = nullptr;
    ULong index = page.firstFree;
    Byte* block = page.page + index * size;
    page.MarkUsed(index);
    page.firstFree = static_cast<ULong>(ReadLink(block));
    page.freeCount = freeCount - 1;
    if (freeCount == 1) UnlinkWithFree(page);
    FillBlock(block, size, BytePattern(kAllocatedFill));
    hot.stats.Allocated(size);
    ++hot.allocationCount;
    if (++hot.liveBlocks > hot.peakLiveBlocks) hot.peakLiveBlocks = hot.liveBlocks;
    return block;
  }

  // Sets a page from the pool up for this class, as its first page with a free block. Fatal when
  // the class has all the pages it may have.
  void AddPage(Byte* address);

  // Takes a block of one of this class's pages back; answers whether the page, now empty, goes
  // back to the pool. Anything but a live block of the page is fatal.
  [[gnu::always_inline]] bool Free(SmallPage& page, Byte* block) {
    ULong index = 0;
    if (!IsLiveBlock(page, block, index)) [[unlikely]] CMemoryManager::RaiseInvalidAddress(block);
    return Release(page, block, index) == page.blocksPerPage && GivesEmptyPageBack(page);
  }

  // Free without a call, for the heap's quick path: false, with nothing changed, when the block is
  // no live block or its page would fall empty.
  [[gnu::always_inline]] bool TryFree(SmallPage& page, Byte* block) {
    ULong index = 0;
    if (!IsLiveBlock(page, block, index) || page.freeCount + 1 == page.blocksPerPage) return false;
    Release(page, block, index);
    return true;
  }

  void EnableRealtimeStats(bool on) { m_hot.stats.Enable(on); }

  ULong GetSize() const { return m_hot.size; }
  ULong GetBlocksPerPage() const { return m_hot.blocksPerPage; }
  // Both follow from the live blocks: each holds the class size.
  ULong GetBytesInUse() const { return m_hot.liveBlocks * m_hot.size; }
  ULong GetPeakBytes() const { return m_hot.peakLiveBlocks * m_hot.size; }
  ULong GetLiveBlocks() const { return m_hot.liveBlocks; }
  ULong GetAllocationCount() const { return m_hot.allocationCount; }
  // Every block handed out and not live has come back.
  ULong GetReleaseCount() const { return m_hot.allocationCount - m_hot.liveBlocks; }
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
  // Whether `block` is a block of the page that is handed out, and its index there.
  [[gnu::always_inline]] static bool IsLiveBlock(const SmallPage& page, const Byte* block, ULong& index) {
    ULong offset = static_cast<ULong>(block - page.page);
    index = static_cast<ULong>((UInt64{offset} * page.indexMultiplier) >> 32);
    // Past the last block, or between two blocks, or a block already free: no live block.
    return index * page.blockSize == offset && !page.IsFree(index);
  }
  // Takes a live block back into its page; answers the page's free blocks.
  [[gnu::always_inline]] ULong Release(SmallPage& page, Byte* block, ULong index) {
    Hot& hot = m_hot;
    ULong size = page.blockSize;
    FillBlock(block, size, BytePattern(kFreeFill));
    WriteLink(block, static_cast<Long>(page.firstFree));
    page.firstFree = index;
    page.MarkFree(index);
    ULong freeCount = page.freeCount + 1;
    page.freeCount = freeCount;
    if (freeCount == 1) PushWithFree(page);
    hot.stats.Released(size);
    --hot.liveBlocks;
    return freeCount;
  }
  void InitPage(SmallPage& page, Byte* address);
  [[gnu::always_inline]] void PushWithFree(SmallPage& page) {
    SmallPage* first = m_hot.withFree;
    page.previousWithFree = nullptr;
    page.nextWithFree = first;
    if (first != nullptr) first->previousWithFree = &page;
    m_hot.withFree = &page;
  }
  [[gnu::always_inline]] void UnlinkWithFree(SmallPage& page) {
    (page.previousWithFree != nullptr ? page.previousWithFree->nextWithFree : m_hot.withFree) = page.nextWithFree;
    if (page.nextWithFree != nullptr) page.nextWithFree->previousWithFree = page.previousWithFree;
  }
  // A class keeps one empty page; a second one leaves the class.
  bool GivesEmptyPageBack(SmallPage& page);

  // What every allocation and release of the class reads or writes, in one cache line.
  struct alignas(64) Hot {
    SmallPage* withFree = nullptr;  // the class's pages with a free block, in a list
    CRealtimeStats stats;
    ULong size = 0;
    ULong blocksPerPage = 0;
    // The block index of an offset in the page is (offset * indexMultiplier) >> 32, without a
    // division: exact for every offset of a page and every class size (checked where made).
    ULong indexMultiplier = 0;
    ULong allocationCount = 0;
    ULong liveBlocks = 0;
    ULong peakLiveBlocks = 0;
  };
  static_assert(sizeof(Hot) == 64, "a class's hot fields fill one cache line");

  Hot m_hot;
  ULong m_peakPages = 0;
  Byte m_classIndex = 0;
  CSmallPageTable* m_pageTable = nullptr;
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
    return AllocOfClass(ClassSizeOf(size), size, data);
  }

  // A block 16-byte aligned when it holds more than 8 bytes (AlignedClassSizeOf), for operator new.
  [[gnu::always_inline]] Byte* AllocAligned(ULong size, CMemoryData& data) {
    return AllocOfClass(AlignedClassSizeOf(size), size, data);
  }

  // Alloc or AllocAligned without a call, for the heap's quick path: `classSize` is ClassSizeOf or
  // AlignedClassSizeOf of the request of `size` bytes. Null, with nothing changed, when the class
  // has no free block or this allocation is the one its sample period times.
  [[gnu::always_inline]] Byte* TryAlloc(ULong classSize, ULong size) {
    CFixedSizeAllocator& sizeClass = m_classes[classSize >> 3];
    if (!sizeClass.HasFreeBlock() || !CCycleCounter::CountUntimed(m_allocationCycles)) return nullptr;
    m_bytesRequested += size;
    return sizeClass.Alloc(classSize);
  }

  // Free without a call, for the heap's quick path: false, with nothing changed, when the block
  // needs more than the usual release (see CFixedSizeAllocator::TryFree) or is the one timed.
  [[gnu::always_inline]] bool TryFree(Byte* block) {
    SmallPage& page = m_pageTable.Of(block);
    CFixedSizeAllocator* owner = page.owner;
    if (owner == nullptr || m_releaseCycles.untilSample <= 1 || !owner->TryFree(page, block)) return false;
    CCycleCounter::CountUntimed(m_releaseCycles);
    return true;
  }

  // A block of the high part.
  [[gnu::always_inline]] void Free(Byte* block) {
    CCycleCounter::Run(m_releaseCycles, [this, block]() __attribute__((always_inline)) {
      SmallPage& page = m_pageTable.Of(block);
      CFixedSizeAllocator* owner = page.owner;
      if (owner == nullptr) [[unlikely]] CMemoryManager::RaiseInvalidAddress(block);
      if (owner->Free(page, block)) [[unlikely]] ReturnToPool(page.page);
    });
  }

  Statistics GetStatistics() const;
  void EnableRealtimeStats(bool on);

  Byte GetPartID() const { return m_partID; }
  ULong GetFreePoolPages() const { return m_freePoolPages; }
  const CFixedSizeAllocator& GetSizeClass(ULong index) const { return m_classes[index]; }
  // The block size that serves a request, and its class: the size in eights (4 bytes: class 0).
  [[gnu::always_inline]] static ULong ClassSizeOf(ULong size) { return size <= 4 ? 4 : (size + 7) & ~7u; }
  // The same for a block that may hold any type: past 8 bytes a multiple of 16, whose blocks are
  // 16-byte aligned; up to 8 bytes no type needs more than its own class gives.
  [[gnu::always_inline]] static ULong AlignedClassSizeOf(ULong size) {
    return size <= 8 ? ClassSizeOf(size) : (size + 15) & ~15u;
  }
  [[gnu::always_inline]] static ULong ClassOf(ULong size) { return ClassSizeOf(size) >> 3; }
  static Byte* PageOf(const void* block);

private:
  // A block of the class of `classSize`, for a request of `size` bytes.
  [[gnu::always_inline]] Byte* AllocOfClass(ULong classSize, ULong size, CMemoryData& data) {
    return CCycleCounter::Run(m_allocationCycles, [this, classSize, size, &data]() __attribute__((always_inline)) {
      CFixedSizeAllocator& sizeClass = m_classes[classSize >> 3];
      if (!sizeClass.HasFreeBlock()) [[unlikely]] AddPage(sizeClass, data);
      m_bytesRequested += size;
      return sizeClass.Alloc(classSize);
    });
  }
  Byte* PoolPage(Long index) const { return m_poolBase + static_cast<Int64>(index) * kSmallPageSize; }
  // Commits a chunk of `systemPages` at the bottom of the high part, with its page records; a
  // refusal is fatal with `outOfMemory`.
  Byte* CommitChunk(ULong systemPages, const char* outOfMemory, ULong& committed, CMemoryData& data);
  void MakePool(Byte* chunk, ULong bytes);
  // Gives a class whose pages are all full the pool's first page.
  void AddPage(CFixedSizeAllocator& sizeClass, CMemoryData& data);
  void ReturnToPool(Byte* page);

  // The counts of blocks handed out and released follow from the classes' counts; of the bytes
  // handed out only the pages' waste is counted here.
  ULong m_bytesRequested = 0;
  CCycleCount m_allocationCycles;
  CCycleCount m_releaseCycles;
  ULong m_pageWasteHandedOut = 0;
  Byte m_partID = CMemoryData::eNoPart;
  Byte* m_poolBase = nullptr;
  ULong m_freePoolPages = 0;
  Long m_firstFreePoolPage = -1;
  CFixedSizeAllocator m_classes[kClassCount];
  CSmallPageTable m_pageTable;
  SmallPage* m_classPages[kClassCount][CFixedSizeAllocator::kMaxPages] = {};
};

}  // namespace Varnoth::Core
