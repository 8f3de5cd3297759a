/*
 * Lays out small pages and moves them between a shared pool and the size classes. A class with no
 * free block is given the pool's first page; a class left with a second empty page gives that one
 * back. Free pages and free blocks are chained by indices written into their own first bytes, so
 * the order of filling, linking and reading matters. Init must run before anything is allocated.
 */
#include "memory/SmallObjectAllocator.h"

#include <cstdint>

#include "ErrorHandler.h"

namespace Varnoth::Core {

namespace {

constexpr ULong kPageSize = CSmallObjectAllocator::kSmallPageSize;
constexpr ULong kTagOffset = kPageSize - 1;
// Chunks of the pool, in system pages.
constexpr ULong kFirstChunkPages = 8;
constexpr ULong kLaterChunkPages = 4;

// The inverse of classSize >> 3: class 0 holds 4 bytes, class 1 holds 8 and class 64 holds 512.
constexpr ULong ClassSize(ULong classIndex) { return classIndex == 0 ? 4 : 8 * classIndex; }

// The smallest multiplier m for which (offset * m) >> 32 is offset / size for every offset below
// 2^32 / size: the error m - 2^32 / size adds less than offset / 2^32, which stays below 1 / size.
constexpr UInt64 IndexMultiplier(ULong size) { return ((UInt64{1} << 32) + size - 1) / size; }

// Tries every class size with every offset of a page at compile time. For size 24 the multiplier
// is 178956971: offset 47 gives index 1, offset 48 gives 2.
constexpr bool IndicesAreExact() {
  for (ULong classIndex = 0; classIndex < CSmallObjectAllocator::kClassCount; ++classIndex) {
    ULong size = ClassSize(classIndex);
    if (IndexMultiplier(size) > UINT32_MAX) return false;  // kept in 32 bits
    for (ULong offset = 0; offset < kPageSize; ++offset) {
      if (((UInt64{offset} * IndexMultiplier(size)) >> 32) != offset / size) return false;
    }
  }
  return true;
}
static_assert(IndicesAreExact());

}  // namespace

// ---- CFixedSizeAllocator ----

void CFixedSizeAllocator::Setup(Byte classIndex, ULong size, CSmallPageTable& pageTable, SmallPage** pages) {
  m_pageTable = &pageTable;
  m_pages = pages;
  m_classIndex = classIndex;
  m_hot.size = size;
  // One block fewer than fits, so that the page's last byte stays free for the class tag.
  m_hot.blocksPerPage = kPageSize / size - 1;
  m_hot.indexMultiplier = static_cast<ULong>(IndexMultiplier(size));
}

// At least one block and less than two: size 24 has 340 blocks covering 8160 bytes, which leaves
// 32, the tag byte among them.
ULong CFixedSizeAllocator::PageWaste() const { return kPageSize - m_hot.blocksPerPage * m_hot.size; }

void CFixedSizeAllocator::AddPage(Byte* address) {
  if (m_pagesInUse == kMaxPages) {
    CMemoryManager::RaiseFatal(Format("Fixed Allocator with size=%d is full", static_cast<int>(m_hot.size)));
  }
  SmallPage& page = m_pageTable->Of(address);
  InitPage(page, address);
  page.tableIndex = m_pagesInUse;
  m_pages[m_pagesInUse++] = &page;
  if (m_pagesInUse > m_peakPages) m_peakPages = m_pagesInUse;
  PushWithFree(page);
}

void CFixedSizeAllocator::InitPage(SmallPage& page, Byte* address) {
  // The fill has to come before the links and the tag, which it would overwrite.
  if (page.formerOwner != this) std::memset(address, kFreeFill, kPageSize);
  // The last block links to blocksPerPage, which names no block. That link is never followed,
  // because a page without a free block leaves the list.
  for (ULong block = 0; block < m_hot.blocksPerPage; ++block) {
    WriteLink(address + block * m_hot.size, static_cast<Long>(block + 1));
  }
  address[kTagOffset] = m_classIndex;
  page.page = address;
  page.firstFree = 0;
  page.freeCount = m_hot.blocksPerPage;
  page.blockSize = m_hot.size;
  page.indexMultiplier = m_hot.indexMultiplier;
  page.blocksPerPage = m_hot.blocksPerPage;
  page.owner = page.formerOwner = this;
  page.MarkAllFree();
}

bool CFixedSizeAllocator::GivesEmptyPageBack(SmallPage& page) {
  if (m_emptyPage == nullptr) {
    m_emptyPage = &page;
    return false;
  }
  UnlinkWithFree(page);
  // The last page takes the vacated slot, so nothing is searched or shifted: with A, B and C in
  // slots 0 to 2, removing A puts C in slot 0.
  SmallPage* last = m_pages[--m_pagesInUse];
  m_pages[page.tableIndex] = last;
  last->tableIndex = page.tableIndex;
  // Without an owner, a release into this page is refused until a class takes the page again.
  page.owner = nullptr;
  return true;
}

// ---- CSmallObjectAllocator ----

Byte* CSmallObjectAllocator::PageOf(const void* block) {
  auto address = reinterpret_cast<std::uintptr_t>(block);
  return reinterpret_cast<Byte*>(address & ~static_cast<std::uintptr_t>(kPageSize - 1));
}

void CSmallObjectAllocator::Init(Byte part, CMemoryData& data) {
  m_partID = part;
  for (ULong index = 0; index < kClassCount; ++index) {
    m_classes[index].Setup(static_cast<Byte>(index), ClassSize(index), m_pageTable, m_classPages[index]);
  }
  constexpr const char* kOutOfMemory = "SmallObjectAllocator initialization: Out of memory";
  // The records' address space must be reserved before CommitChunk, whose call to Cover commits
  // part of it.
  if (!m_pageTable.Init(data.GetLowBegin(), data.GetHighEnd())) CMemoryManager::RaiseFatal(kOutOfMemory);
  ULong committed = 0;
  Byte* chunk = CommitChunk(kFirstChunkPages, kOutOfMemory, committed, data);
  MakePool(chunk, committed);
}

Byte* CSmallObjectAllocator::CommitChunk(ULong systemPages, const char* outOfMemory, ULong& committed,
                                         CMemoryData& data) {
  Byte* chunk = data.Commit(m_partID, systemPages * data.GetPageSize(), committed);
  if (chunk == nullptr || !m_pageTable.Cover(chunk)) CMemoryManager::RaiseFatal(outOfMemory);
  return chunk;
}

// Replaces the old pool, so it may run only when that has no free page left: the links count from
// m_poolBase, which changes here.
void CSmallObjectAllocator::MakePool(Byte* chunk, ULong bytes) {
  m_poolBase = chunk;
  m_freePoolPages = bytes / kPageSize;
  m_firstFreePoolPage = 0;
  for (ULong index = 0; index < m_freePoolPages; ++index) {
    CFixedSizeAllocator::WriteLink(PoolPage(static_cast<Long>(index)), static_cast<Long>(index + 1));
  }
}

void CSmallObjectAllocator::AddPage(CFixedSizeAllocator& sizeClass, CMemoryData& data) {
  Byte* page = PoolPage(m_firstFreePoolPage);
  // Read first, because laying out the page overwrites this link with that of block 0.
  Long nextPoolPage = CFixedSizeAllocator::ReadLink(page);
  sizeClass.AddPage(page);
  m_firstFreePoolPage = nextPoolPage;
  --m_freePoolPages;
  m_pageWasteHandedOut += sizeClass.PageWaste();
  if (m_freePoolPages != 0) return;
  // Refilled at once, so that the next allocation never waits for a commit.
  ULong committed = 0;
  Byte* chunk = CommitChunk(kLaterChunkPages, "SmallObjectAllocator allocation: Out of memory", committed, data);
  MakePool(chunk, committed);
}

void CSmallObjectAllocator::ReturnToPool(Byte* page) {
  CFixedSizeAllocator::WriteLink(page, m_firstFreePoolPage);
  // A page of an earlier chunk can come back too; its index still counts from the present chunk's
  // base and so lies outside that chunk.
  m_firstFreePoolPage = static_cast<Long>((page - m_poolBase) / static_cast<Long>(kPageSize));
  ++m_freePoolPages;
}

CSmallObjectAllocator::Statistics CSmallObjectAllocator::GetStatistics() const {
  Statistics statistics{};
  statistics.bytesHandedOut = m_pageWasteHandedOut;
  statistics.bytesRequested = m_bytesRequested;
  statistics.allocationCycles = m_allocationCycles.GetTotal();
  statistics.releaseCycles = m_releaseCycles.GetTotal();
  // Sums of 32-bit counts wrap as the counts themselves would.
  for (const CFixedSizeAllocator& sizeClass : m_classes) {
    statistics.bytesHandedOut += sizeClass.GetAllocationCount() * sizeClass.GetSize();
    statistics.allocationCount += sizeClass.GetAllocationCount();
    statistics.releaseCount += sizeClass.GetReleaseCount();
    statistics.bytesInUse += sizeClass.GetBytesInUse();
    // Each class may have peaked at a different time, so this sum can exceed the most bytes ever
    // live at once.
    statistics.peakBytes += sizeClass.GetPeakBytes();
    statistics.liveBlocks += sizeClass.GetLiveBlocks();
  }
  return statistics;
}

void CSmallObjectAllocator::EnableRealtimeStats(bool on) {
  // The classes all add to the same four properties, so the peak kept there is that of their
  // combined use.
  for (CFixedSizeAllocator& sizeClass : m_classes) sizeClass.EnableRealtimeStats(on);
}

}  // namespace Varnoth::Core
