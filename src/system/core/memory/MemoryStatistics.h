#pragma once
// What every allocator of the engine heap counts: processor cycles spent, and the live statistic
// properties that it keeps current while they exist.
#include "Platform/Processor.h"
#include "VarnothTypes.h"

namespace Varnoth::Core {

class CProperty;

// "MemoryManager.iMemoryUsedCurrent", "...UsedPeak", "...AllocsCurrent", "...AllocsTotal".
extern const char* const kMemoryStatisticKeys[4];

// Time-stamp cycles spent in one kind of operation, in a 32-bit total that wraps, and the
// operations left until the next one timed.
struct CCycleCount {
  ULong total = 0;
  ULong untilSample = 1;

  ULong GetTotal() const { return total; }
};

// Adds the cycles of its scope to a total when the scope is the operation timed. Two serialised
// reads of the time-stamp counter cost more than an allocation, so one operation in every
// sample period of each kind is timed and counted for all of them; the first one is always
// timed. A period of 1 times every operation.
class CCycleCounter {
public:
  [[gnu::always_inline]] CCycleCounter(ULong& total, ULong& untilSample)
      : m_total(total), m_timed(--untilSample == 0) {
    if (!m_timed) return;
    m_period = untilSample = s_samplePeriod;
    m_start = static_cast<ULong>(Platform::ReadSerializedTimeStamp());
  }
  [[gnu::always_inline]] explicit CCycleCounter(CCycleCount& count)
      : CCycleCounter(count.total, count.untilSample) {}
  [[gnu::always_inline]] ~CCycleCounter() {
    if (m_timed) m_total += (static_cast<ULong>(Platform::ReadSerializedTimeStamp()) - m_start) * m_period;
  }
  CCycleCounter(const CCycleCounter&) = delete;
  CCycleCounter& operator=(const CCycleCounter&) = delete;

  static ULong SamplePeriod() { return s_samplePeriod; }
  // Counts already running finish their current period first.
  static void SetSamplePeriod(ULong period) { s_samplePeriod = period == 0 ? 1 : period; }

private:
  static ULong s_samplePeriod;

  ULong& m_total;
  bool m_timed;
  ULong m_period = 0;
  ULong m_start = 0;
};

// The four statistic properties of one allocator. They are written with the heap's lock held,
// straight into the properties' values.
class CRealtimeStats {
public:
  // On only when all four properties exist; off forgets them.
  void Enable(bool on);
  bool IsOn() const { return m_usedCurrent != nullptr; }

  [[gnu::always_inline]] void Allocated(ULong bytes) {
    if (m_usedCurrent == nullptr) return;
    *m_usedCurrent += static_cast<Long>(bytes);
    if (*m_usedCurrent > *m_usedPeak) *m_usedPeak = *m_usedCurrent;
    ++*m_allocsCurrent;
    ++*m_allocsTotal;
  }

  [[gnu::always_inline]] void Released(ULong bytes) {
    if (m_usedCurrent == nullptr) return;
    *m_usedCurrent -= static_cast<Long>(bytes);
    --*m_allocsCurrent;
  }

private:
  Long* m_usedCurrent = nullptr;
  Long* m_usedPeak = nullptr;
  Long* m_allocsCurrent = nullptr;
  Long* m_allocsTotal = nullptr;
};

}  // namespace Varnoth::Core
