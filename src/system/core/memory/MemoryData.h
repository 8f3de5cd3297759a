#pragma once
// The engine heap's region: one reservation whose low part grows upward for the big-object
// allocator and whose high part grows downward for the small-object allocator.
#include <string>

#include "BaseObject.h"

namespace Varnoth::Core {

class CMemoryData : public CBaseObject {
public:
  enum Part : Byte { eLowPart = 0, eHighPart = 1, eNoPart = 255 };

  CMemoryData() = default;
  // A region still reserved goes back with its owner.
  ~CMemoryData() override;
  CMemoryData(const CMemoryData&) = delete;
  CMemoryData& operator=(const CMemoryData&) = delete;
  const char* GetName() override { return "CMemoryData"; }

  // Reserves `size` bytes rounded up to the allocation granularity.
  void Init(ULong size);
  // Commits at least `size` bytes (0: one page) at the growing end of a part; null when the
  // system refuses. Running into the other part is fatal.
  Byte* Commit(Byte part, ULong size, ULong& committed);
  // Gives back all whole pages below `size` bytes (0: one page) from the growing end of a part.
  void Decommit(Byte part, ULong size, ULong& released);
  // Gives the whole reservation back to the system.
  void ReleaseRegion();
  // The size text of messages: "128.00 MByte(s)".
  static std::string FormatSize(UInt64 bytes);

  bool IsReserved() const { return m_base != nullptr; }
  // Within the reservation, committed or not.
  bool Contains(const void* address) const { return m_lowBegin <= address && address < m_highEnd; }
  bool InLowPart(const void* address) const { return m_lowBegin <= address && address < m_lowTop; }
  bool InHighPart(const void* address) const { return m_highBottom <= address && address < m_highEnd; }
  ULong GetReservedSize() const { return m_reservedSize; }
  ULong GetPageSize() const { return m_pageSize; }
  Byte* GetLowBegin() const { return m_lowBegin; }
  Byte* GetLowTop() const { return m_lowTop; }
  Byte* GetHighBottom() const { return m_highBottom; }
  Byte* GetHighEnd() const { return m_highEnd; }
  // Bytes committed in both parts together.
  ULong GetCommittedSize() const {
    return static_cast<ULong>((m_lowTop - m_lowBegin) + (m_highEnd - m_highBottom));
  }

  // The fatal error of a request the region cannot hold, with the size asked for.
  [[noreturn]] void RaiseExhausted(UInt64 requested) const;

private:

  ULong m_reservedSize = 0;
  Byte* m_base = nullptr;
  Byte* m_lowBegin = nullptr;
  Byte* m_highEnd = nullptr;
  Byte* m_lowTop = nullptr;
  Byte* m_highBottom = nullptr;
  ULong m_pageSize = 0;
  ULong m_allocationGranularity = 0;
};

}  // namespace Varnoth::Core
