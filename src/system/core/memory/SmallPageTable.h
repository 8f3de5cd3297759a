#pragma once
// A record for every 8192-byte page the region's high part can hold, found from any address of
// the page with a subtraction and a shift. The records live in address space of their own,
// reserved with the region and committed as the high part grows.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "VarnothTypes.h"
#include "Platform/Memory.h"

namespace Varnoth::Core {

class CFixedSizeAllocator;

// The state of one small page. A record whose page belongs to no size class has no owner. The
// fields and the first word of the free bits share one cache line, which is all a page of 63
// blocks or fewer (blocks of 128 bytes and more) ever touches.
struct alignas(64) SmallPage {
  static constexpr ULong kMaxBlocks = 2048;

  Byte* page;
  CFixedSizeAllocator* owner;
  // The class's pages with a free block, in a list.
  SmallPage* previousWithFree;
  SmallPage* nextWithFree;
  ULong firstFree;  // index of the first free block; each free block holds the next index
  ULong freeCount;
  ULong tableIndex;  // in its class's page table
  // The class's figures, here so that a release checks the block with the page's state alone.
  ULong blockSize;
  ULong indexMultiplier;  // see CFixedSizeAllocator
  ULong blocksPerPage;
  // Bit k set: block k of the page is free. A second release of a block finds its bit set.
  UInt64 freeBits[kMaxBlocks / 64];
  // The class that laid the page out last. Its blocks were all free, and so filled, when it left
  // that class: taken up by the same class again, only the links need writing.
  CFixedSizeAllocator* formerOwner;

  [[gnu::always_inline]] bool IsFree(ULong block) const {
    return (freeBits[block / 64] >> (block % 64) & 1) != 0;
  }
  [[gnu::always_inline]] void MarkFree(ULong block) { freeBits[block / 64] |= UInt64{1} << (block % 64); }
  [[gnu::always_inline]] void MarkUsed(ULong block) { freeBits[block / 64] &= ~(UInt64{1} << (block % 64)); }
  // Every block free; the bits past the page's last block stay set, so that an address there
  // reads as no live block.
  void MarkAllFree() { std::memset(freeBits, 0xFF, sizeof freeBits); }
};

static_assert(offsetof(SmallPage, freeBits) + sizeof(UInt64) <= 64, "the fields and the first free bits share a line");

class CSmallPageTable {
public:
  static constexpr ULong kPageShift = 13;
  static constexpr ULong kPageSize = ULong{1} << kPageShift;

  CSmallPageTable() = default;
  ~CSmallPageTable() { Release(); }
  CSmallPageTable(const CSmallPageTable&) = delete;
  CSmallPageTable& operator=(const CSmallPageTable&) = delete;

  // Room for the pages below `highEnd`, down to `lowest`; nothing is committed yet.
  bool Init(Byte* lowest, Byte* highEnd) {
    Release();
    m_highEnd = highEnd;
    std::size_t pages = static_cast<std::size_t>((highEnd - lowest) >> kPageShift);
    m_reservedBytes = RoundToSystemPages(pages * sizeof(SmallPage));
    m_records = static_cast<SmallPage*>(Platform::ReserveAddressSpace(m_reservedBytes));
    return m_records != nullptr;
  }

  // Commits the records of every page from `lowest` up to the high end; false when refused.
  bool Cover(const Byte* lowest) {
    std::size_t needed = RoundToSystemPages(static_cast<std::size_t>(IndexOf(lowest) + 1) * sizeof(SmallPage));
    if (needed <= m_committedBytes) return true;
    if (!Platform::CommitPages(reinterpret_cast<Byte*>(m_records) + m_committedBytes, needed - m_committedBytes)) {
      return false;
    }
    m_committedBytes = needed;
    return true;
  }

  [[gnu::always_inline]] SmallPage& Of(const void* address) const { return m_records[IndexOf(address)]; }

private:
  // Page 0 ends at the high end; higher indices lie further down.
  [[gnu::always_inline]] std::uintptr_t IndexOf(const void* address) const {
    return (reinterpret_cast<std::uintptr_t>(m_highEnd) - 1 - reinterpret_cast<std::uintptr_t>(address)) >>
           kPageShift;
  }
  static std::size_t RoundToSystemPages(std::size_t bytes) {
    std::size_t page = Platform::GetPageSize();
    return (bytes + page - 1) / page * page;
  }
  void Release() {
    if (m_records != nullptr) Platform::ReleaseAddressSpace(m_records, m_reservedBytes);
    m_records = nullptr;
    m_reservedBytes = m_committedBytes = 0;
  }

  Byte* m_highEnd = nullptr;
  SmallPage* m_records = nullptr;
  std::size_t m_reservedBytes = 0;
  std::size_t m_committedBytes = 0;
};

}  // namespace Varnoth::Core
