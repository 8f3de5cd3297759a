#include "memory/MemoryStatistics.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Timer.h"

namespace Varnoth::Core {

const char* const kMemoryStatisticKeys[4] = {
    "MemoryManager.iMemoryUsedCurrent",
    "MemoryManager.iMemoryUsedPeak",
    "MemoryManager.iAllocsCurrent",
    "MemoryManager.iAllocsTotal",
};

CCycleCounter::CCycleCounter(ULong& counter)
    : m_counter(counter), m_start(static_cast<ULong>(CHighPrecisionTimer::GetTime())) {}

CCycleCounter::~CCycleCounter() { m_counter += static_cast<ULong>(CHighPrecisionTimer::GetTime()) - m_start; }

void CRealtimeStats::Enable(bool on) {
  m_on = false;
  for (CProperty*& property : m_properties) property = nullptr;
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (!on || config == nullptr) return;
  for (int figure = 0; figure < eFigureCount; ++figure) {
    if (!config->ExistProperty(kMemoryStatisticKeys[figure])) return;
  }
  for (int figure = 0; figure < eFigureCount; ++figure) {
    m_properties[figure] = &config->GetProperty(kMemoryStatisticKeys[figure]);
  }
  m_on = true;
}

Long& CRealtimeStats::Value(Figure figure) const {
  return *static_cast<Long*>(m_properties[figure]->GetValuePointer());
}

void CRealtimeStats::Allocated(ULong bytes) {
  if (!m_on) return;
  Long& current = Value(eUsedCurrent);
  current += static_cast<Long>(bytes);
  if (current > Value(eUsedPeak)) Value(eUsedPeak) = current;
  ++Value(eAllocsCurrent);
  ++Value(eAllocsTotal);
}

void CRealtimeStats::Released(ULong bytes) {
  if (!m_on) return;
  Value(eUsedCurrent) -= static_cast<Long>(bytes);
  --Value(eAllocsCurrent);
}

}  // namespace Varnoth::Core
