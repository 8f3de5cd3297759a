/*
 * Ties an allocator's live counts to four configuration properties, so that Allocated and Released
 * change the property values directly. Enable looks the properties up once and keeps pointers to
 * their values.
 */
#include "memory/MemoryStatistics.h"

#include "ConfigSystem.h"
#include "Kernel.h"

namespace Varnoth::Core {

const char* const kMemoryStatisticKeys[4] = {
    "MemoryManager.iMemoryUsedCurrent",
    "MemoryManager.iMemoryUsedPeak",
    "MemoryManager.iAllocsCurrent",
    "MemoryManager.iAllocsTotal",
};

ULong CCycleCounter::s_samplePeriod = 64;

void CRealtimeStats::Enable(bool on) {
  // Cleared before any check, so that an early return leaves the statistics off.
  m_usedCurrent = m_usedPeak = m_allocsCurrent = m_allocsTotal = nullptr;
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (!on || config == nullptr) return;
  for (const char* key : kMemoryStatisticKeys) {
    if (!config->ExistProperty(key)) return;
  }
  Long* values[4];
  for (int figure = 0; figure < 4; ++figure) {
    values[figure] = &config->GetProperty(kMemoryStatisticKeys[figure]).GetValue<Long>();
  }
  m_usedPeak = values[1];
  m_allocsCurrent = values[2];
  m_allocsTotal = values[3];
  m_usedCurrent = values[0];  // last: it says whether the others are set
}

}  // namespace Varnoth::Core
