/*
 * Keeps one reserved address range with a committed span at each end and an uncommitted gap
 * between them. Init must come first, since it sets the page size and the boundaries that Commit
 * then moves into the gap and Decommit moves back out. Both step by whole pages. ReleaseRegion
 * clears the pointers, so the header's address tests fail and Init may run again.
 */
#include "memory/MemoryData.h"

#include <cstdint>
#include <cstdio>

#include "ErrorHandler.h"
#include "MemoryManager.h"
#include "Platform/Memory.h"

namespace Varnoth::Core {

namespace {

// Worked in 64 bits, so a 32-bit size cannot wrap: 4097 with a multiple of 4096 gives 8192, and 0
// stays 0.
UInt64 RoundUp(UInt64 value, UInt64 multiple) { return (value + multiple - 1) / multiple * multiple; }

}  // namespace

CMemoryData::~CMemoryData() { ReleaseRegion(); }

void CMemoryData::Init(ULong size) {
  m_pageSize = static_cast<ULong>(Platform::GetPageSize());
  m_allocationGranularity = static_cast<ULong>(Platform::kAllocationGranularity);
  UInt64 rounded = RoundUp(size, m_allocationGranularity);
  // A size that rounds past 32 bits cannot be recorded, so it cannot be reserved either.
  void* base = rounded <= UINT32_MAX ? Platform::ReserveAddressSpace(rounded) : nullptr;
  if (base == nullptr) {
    CMemoryManager::RaiseFatal(Format("Can't reserve %d MB of memory", static_cast<int>(rounded / 1048576)));
  }
  m_reservedSize = static_cast<ULong>(rounded);
  m_base = static_cast<Byte*>(base);
  m_lowBegin = m_lowTop = m_base;
  m_highEnd = m_highBottom = m_base + m_reservedSize;
}

Byte* CMemoryData::Commit(Byte part, ULong size, ULong& committed) {
  committed = 0;
  UInt64 amount = size == 0 ? m_pageSize : RoundUp(size, m_pageSize);
  if (amount > static_cast<UInt64>(m_highBottom - m_lowTop)) RaiseExhausted(size);
  ULong n = static_cast<ULong>(amount);
  Byte* at = part == eLowPart ? m_lowTop : m_highBottom - n;
  // The boundary moves only after the system has committed the pages, so a refusal leaves the
  // region as it was.
  if (!Platform::CommitPages(at, n)) return nullptr;
  committed = n;
  if (part == eLowPart) {
    m_lowTop += n;
  } else {
    m_highBottom = at;
  }
  return at;
}

void CMemoryData::Decommit(Byte part, ULong size, ULong& released) {
  released = 0;
  UInt64 asked = size == 0 ? UInt64{m_pageSize} + 1 : size;
  if (asked <= m_pageSize) return;
  // Strictly below the size: with 4096-byte pages, 8192 releases 4096 and 8193 releases 8192.
  ULong n = static_cast<ULong>((asked - 1) / m_pageSize * m_pageSize);
  if (part == eLowPart) {
    // The pages lie below the old top, so this boundary moves first; in the high part they start
    // at the boundary, which moves afterwards.
    m_lowTop -= n;
    Platform::DecommitPages(m_lowTop, n);
  } else {
    Platform::DecommitPages(m_highBottom, n);
    m_highBottom += n;
  }
  released = n;
}

void CMemoryData::ReleaseRegion() {
  if (m_base == nullptr) return;
  Platform::ReleaseAddressSpace(m_base, m_reservedSize);
  m_reservedSize = 0;
  m_base = m_lowBegin = m_lowTop = m_highBottom = m_highEnd = nullptr;
}

std::string CMemoryData::FormatSize(UInt64 bytes) {
  static const char* const kUnits[] = {"Byte(s)", "KByte(s)", "MByte(s)", "GByte(s)", "TByte(s)"};
  constexpr int kLastUnit = sizeof kUnits / sizeof kUnits[0] - 1;
  float value = static_cast<float>(bytes);
  int unit = 0;
  while (value >= 1024.0f && unit < kLastUnit) {
    value /= 1024.0f;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %s", value, kUnits[unit]);
  return text;
}

// With the flag set the manager serves requests from the C heap, so the texts need no room in the
// full region.
void CMemoryData::RaiseExhausted(UInt64 requested) const {
  // Set before the sizes are written out: the texts and the error path allocate.
  CMemoryManager::m_bFatalError = true;
  std::string allocated = FormatSize(GetCommittedSize());
  std::string asked = FormatSize(requested);
  CMemoryManager::RaiseFatal(
      Format("Insufficient memory (allocated: %s / requested: %s)", allocated.c_str(), asked.c_str()));
}

}  // namespace Varnoth::Core
