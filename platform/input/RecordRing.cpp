/*
 * Tracks the oldest record and the number in use, so that Push writes behind the newest and Take
 * reads from the oldest.
 */
#include "RecordRing.h"

namespace Varnoth::Platform::Detail {

void CRecordRing::Resize(std::uint32_t capacity) {
  m_records.assign(capacity, InputRecord{});
  m_first = 0;
  m_used = 0;
  m_overflowed = false;
}

void CRecordRing::Push(const InputRecord& record) {
  // Also catches capacity 0, which would make the modulo below divide by zero.
  if (m_used == Capacity()) {
    m_overflowed = true;
    return;
  }
  // With capacity 4, m_first 3 and m_used 2, this is slot 1.
  m_records[(m_first + m_used) % Capacity()] = record;
  ++m_used;
}

bool CRecordRing::Take(InputRecord* records, std::uint32_t& count) {
  std::uint32_t taken = 0;
  for (; taken < count && m_used > 0; ++taken) {
    if (records != nullptr) records[taken] = m_records[m_first];
    m_first = (m_first + 1) % Capacity();
    --m_used;
  }
  count = taken;
  bool lost = m_overflowed;
  m_overflowed = false;
  return lost;
}

}  // namespace Varnoth::Platform::Detail
