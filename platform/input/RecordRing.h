#pragma once
// A device's record buffer: a ring of the size the owner set. A record that finds it full is
// dropped, and the next read reports that records were lost.
#include <cstdint>
#include <vector>

#include "Platform/InputDevices.h"

namespace Varnoth::Platform::Detail {

class CRecordRing {
public:
  void Resize(std::uint32_t capacity);
  std::uint32_t Capacity() const { return static_cast<std::uint32_t>(m_records.size()); }
  void Push(const InputRecord& record);
  // Moves up to `count` oldest records out (records may be null to drop them); count receives
  // how many. True when records were lost since the previous take.
  bool Take(InputRecord* records, std::uint32_t& count);

private:
  std::vector<InputRecord> m_records;
  std::uint32_t m_first = 0;
  std::uint32_t m_used = 0;
  bool m_overflowed = false;
};

}  // namespace Varnoth::Platform::Detail
