#pragma once
// A record for every 8192-byte page the region's high part can hold, found from any address of
// the page with a subtraction and a shift. The records live in address space of their own,
// reserved with the region and committed as the high part grows.
#include <cstdint>
#include <cstring>

#include "VarnothTypes.h"
#include "Platform/Memory.h"

namespace Varnoth::Core {

struct SmallPage {
  static constexpr ULong kMaxBlocks = 2048;
  // Bit k set: block k of the page is free. A second release of a block finds its bit set.
  UInt64 freeBits[kMaxBlocks / 64];

  bool IsFree(ULong block) const { return (freeBits[block / 64] >> (block % 64) & 1) != 0; }
  void MarkFree(ULong block) { freeBits[block / 64] |= UInt64{1} << (block % 64); }
  void MarkUsed(ULong block) { freeBits[block / 64] &= ~(UInt64{1} << (block % 64)); }
  // Blocks 0 to count - 1 free, none beyond.
  void MarkAllFree(ULong count) {
    std::memset(freeBits, 0, sizeof freeBits);
    std::memset(freeBits, 0xFF, count / 64 * sizeof(UInt64));
    if (count % 64 != 0) freeBits[count / 64] = (UInt64{1} << (count % 64)) - 1;
  }
};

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
    m_reservedBytes = RoundToSystemPages(static_cast<std::size_t>((highEnd - lowest) >> kPageShift) * sizeof(SmallPage));
    m_records = static_cast<SmallPage*>(Platform::ReserveAddressSpace(m_reservedBytes));
    return m_records != nullptr;
  }

  // Commits the records of every page from `lowest` up to the high end; false when the system refuses.
  bool Cover(const Byte* lowest) {
    std::size_t needed = RoundToSystemPages(static_cast<std::size_t>(IndexOf(lowest) + 1) * sizeof(SmallPage));
    if (needed <= m_committedBytes) return true;
    if (!Platform::CommitPages(reinterpret_cast<Byte*>(m_records) + m_committedBytes, needed - m_committedBytes)) {
      return false;
    }
    m_committedBytes = needed;
    return true;
  }

  SmallPage& Of(const void* address) const { return m_records[IndexOf(address)]; }

  // What the records take now.
  std::size_t GetCommittedBytes() const { return m_committedBytes; }

private:
  // Page 0 ends at the high end; higher indices lie further down.
  std::uintptr_t IndexOf(const void* address) const {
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
