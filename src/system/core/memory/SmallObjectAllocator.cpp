#include "memory/SmallObjectAllocator.h"

#include <cstdint>
#include <cstring>

#include "ErrorHandler.h"
#include "MemoryManager.h"

namespace Varnoth::Core {

namespace {

constexpr ULong kPageSize = CSmallObjectAllocator::kSmallPageSize;
constexpr ULong kTagOffset = kPageSize - 1;
// Chunks of the pool, in system pages.
constexpr ULong kFirstChunkPages = 8;
constexpr ULong kLaterChunkPages = 4;

// Links are 32-bit indices stored in the first bytes of a free block or page.
Long ReadLink(const Byte* at) {
  Long link;
  std::memcpy(&link, at, sizeof link);
  return link;
}

void WriteLink(Byte* at, Long link) { std::memcpy(at, &link, sizeof link); }

}  // namespace

// ---- CFixedSizeAllocator ----

void CFixedSizeAllocator::Setup(Byte classIndex, ULong size, CSmallPageTable& pageTable) {
  m_pageTable = &pageTable;
  m_classIndex = classIndex;
  m_size = size;
  // One block fewer than fits, so that the page's last byte stays free for the class tag.
  m_blocksPerPage = kPageSize / size - 1;
}

ULong CFixedSizeAllocator::PageWaste() const { return kPageSize - m_blocksPerPage * m_size; }

Byte* CFixedSizeAllocator::Alloc(Byte* offeredPage, Long& nextPoolPage) {
  nextPoolPage = -1;
  if (!HasFreeBlock(m_allocationPage)) m_allocationPage = FirstPageWithFreeBlock();
  if (m_allocationPage < 0) m_allocationPage = AddPage(offeredPage, nextPoolPage);
  m_stats.Allocated(m_size);
  m_bytesInUse += m_size;
  if (m_bytesInUse > m_peakBytes) m_peakBytes = m_bytesInUse;
  ++m_allocationCount;
  ++m_liveBlocks;
  if (m_pagesInUse > m_peakPages) m_peakPages = m_pagesInUse;
  return TakeBlock(m_pages[m_allocationPage]);
}

bool CFixedSizeAllocator::HasFreeBlock(Long index) const {
  return index >= 0 && static_cast<ULong>(index) < m_pagesInUse && m_pages[index].freeCount != 0;
}

Long CFixedSizeAllocator::FirstPageWithFreeBlock() const {
  for (ULong index = 0; index < m_pagesInUse; ++index) {
    if (m_pages[index].freeCount != 0) return static_cast<Long>(index);
  }
  return -1;
}

Long CFixedSizeAllocator::AddPage(Byte* page, Long& nextPoolPage) {
  if (m_pagesInUse == kMaxPages) {
    CMemoryManager::RaiseFatal(Format("Fixed Allocator with size=%d is full", static_cast<int>(m_size)));
  }
  nextPoolPage = ReadLink(page);
  Long index = static_cast<Long>(m_pagesInUse++);
  m_releasePage = 0;
  InitPage(m_pages[index], page);
  return index;
}

void CFixedSizeAllocator::InitPage(PageEntry& entry, Byte* page) {
  std::memset(page, kFreeFill, kPageSize);
  entry = PageEntry{page, 0, m_blocksPerPage};
  for (ULong block = 0; block < m_blocksPerPage; ++block) {
    WriteLink(page + block * m_size, static_cast<Long>(block + 1));
  }
  page[kTagOffset] = m_classIndex;
  m_pageTable->Of(page).MarkAllFree(m_blocksPerPage);
}

Byte* CFixedSizeAllocator::TakeBlock(PageEntry& entry) {
  Byte* block = entry.page + entry.firstFree * m_size;
  m_pageTable->Of(entry.page).MarkUsed(entry.firstFree);
  entry.firstFree = static_cast<ULong>(ReadLink(block));
  --entry.freeCount;
  std::memset(block, kAllocatedFill, m_size);
  return block;
}

Byte* CFixedSizeAllocator::Free(Byte* block) {
  Long index = FindPage(block);
  PageEntry* entry = index >= 0 ? &m_pages[index] : nullptr;
  // An address of no page, between two blocks, or of a block already free was never a live block
  // of this class: going on would corrupt the free lists.
  if (entry == nullptr || (block - entry->page) % m_size != 0 ||
      m_pageTable->Of(block).IsFree(static_cast<ULong>((block - entry->page) / m_size))) {
    CMemoryManager::RaiseInvalidAddress(block);
  }
  m_releasePage = index;
  ReleaseBlock(*entry, block);
  Byte* givenBack = entry->freeCount == m_blocksPerPage ? DropEmptyPage() : nullptr;
  m_stats.Released(m_size);
  m_bytesInUse -= m_size;
  --m_liveBlocks;
  return givenBack;
}

Long CFixedSizeAllocator::FindPage(const Byte* block) const {
  // Outward from the page of the last release: frees tend to follow each other.
  auto inTable = [&](Long index) { return index >= 0 && static_cast<ULong>(index) < m_pagesInUse; };
  auto holds = [&](Long index) {
    if (!inTable(index)) return false;
    const Byte* page = m_pages[index].page;
    return page <= block && block < page + m_blocksPerPage * m_size;
  };
  for (Long below = m_releasePage, above = m_releasePage + 1; below >= 0 || inTable(above); --below, ++above) {
    if (holds(below)) return below;
    if (holds(above)) return above;
  }
  return -1;
}

void CFixedSizeAllocator::ReleaseBlock(PageEntry& entry, Byte* block) {
  std::memset(block, kFreeFill, m_size);
  WriteLink(block, static_cast<Long>(entry.firstFree));
  ++entry.freeCount;
  entry.firstFree = static_cast<ULong>((block - entry.page) / m_size);
  m_pageTable->Of(block).MarkFree(entry.firstFree);
}

Byte* CFixedSizeAllocator::DropEmptyPage() {
  Long last = static_cast<Long>(m_pagesInUse) - 1;
  auto isEmpty = [&](Long index) { return m_pages[index].freeCount == m_blocksPerPage; };
  if (m_releasePage == last) {
    if (m_pagesInUse > 1 && isEmpty(last - 1)) {
      --m_pagesInUse;
      m_releasePage = 0;
      m_allocationPage = 0;
      return m_pages[last].page;
    }
    return nullptr;
  }
  if (isEmpty(last)) {
    --m_pagesInUse;
    m_allocationPage = m_releasePage;
    return m_pages[last].page;
  }
  PageEntry emptied = m_pages[m_releasePage];
  m_pages[m_releasePage] = m_pages[last];
  m_pages[last] = emptied;
  m_allocationPage = last;
  return nullptr;
}

// ---- CSmallObjectAllocator ----

Byte* CSmallObjectAllocator::PageOf(const void* block) {
  auto address = reinterpret_cast<std::uintptr_t>(block);
  return reinterpret_cast<Byte*>(address & ~static_cast<std::uintptr_t>(kPageSize - 1));
}

void CSmallObjectAllocator::Init(Byte part, CMemoryData& data) {
  m_partID = part;
  for (ULong index = 0; index < kClassCount; ++index) {
    m_classes[index].Setup(static_cast<Byte>(index), index == 0 ? 4 : 8 * index, m_pageTable);
  }
  constexpr const char* kOutOfMemory = "SmallObjectAllocator initialization: Out of memory";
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

void CSmallObjectAllocator::MakePool(Byte* chunk, ULong bytes) {
  m_poolBase = chunk;
  m_freePoolPages = bytes / kPageSize;
  m_firstFreePoolPage = 0;
  for (ULong index = 0; index < m_freePoolPages; ++index) {
    WriteLink(PoolPage(static_cast<Long>(index)), static_cast<Long>(index + 1));
  }
}

Byte* CSmallObjectAllocator::Alloc(ULong size, CMemoryData& data) {
  CCycleCounter timing(m_allocationCycles);
  CFixedSizeAllocator& sizeClass = m_classes[ClassOf(size)];
  Long nextPoolPage = -1;
  Byte* block = sizeClass.Alloc(PoolPage(m_firstFreePoolPage), nextPoolPage);
  if (nextPoolPage >= 0) TakePoolPage(nextPoolPage, sizeClass, data);
  m_bytesHandedOut += sizeClass.GetSize();
  m_bytesRequested += size;
  ++m_allocationCount;
  return block;
}

void CSmallObjectAllocator::TakePoolPage(Long nextPoolPage, const CFixedSizeAllocator& taker, CMemoryData& data) {
  m_firstFreePoolPage = nextPoolPage;
  --m_freePoolPages;
  m_bytesHandedOut += taker.PageWaste();
  if (m_freePoolPages != 0) return;
  // Refilled at once, so that the next allocation never waits for a commit.
  ULong committed = 0;
  Byte* chunk = CommitChunk(kLaterChunkPages, "SmallObjectAllocator allocation: Out of memory", committed, data);
  MakePool(chunk, committed);
}

void CSmallObjectAllocator::Free(Byte* block) {
  CCycleCounter timing(m_releaseCycles);
  Byte tag = PageOf(block)[kTagOffset];
  if (tag >= kClassCount) CMemoryManager::RaiseInvalidAddress(block);
  if (Byte* page = m_classes[tag].Free(block)) ReturnToPool(page);
  ++m_releaseCount;
}

void CSmallObjectAllocator::ReturnToPool(Byte* page) {
  WriteLink(page, m_firstFreePoolPage);
  m_firstFreePoolPage = static_cast<Long>((page - m_poolBase) / static_cast<Long>(kPageSize));
  ++m_freePoolPages;
}

CSmallObjectAllocator::Statistics CSmallObjectAllocator::GetStatistics() const {
  Statistics statistics{m_bytesHandedOut, m_bytesRequested, m_allocationCount, m_allocationCycles,
                        m_releaseCount,   m_releaseCycles,  0,                 0,
                        0};
  for (const CFixedSizeAllocator& sizeClass : m_classes) {
    statistics.bytesInUse += sizeClass.GetBytesInUse();
    statistics.peakBytes += sizeClass.GetPeakBytes();
    statistics.liveBlocks += sizeClass.GetLiveBlocks();
  }
  return statistics;
}

void CSmallObjectAllocator::EnableRealtimeStats(bool on) {
  for (CFixedSizeAllocator& sizeClass : m_classes) sizeClass.EnableRealtimeStats(on);
}

}  // namespace Varnoth::Core
