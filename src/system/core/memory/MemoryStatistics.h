#pragma once
// What every allocator of the engine heap counts: processor cycles spent, and the live statistic
// properties that it keeps current while they exist.
#include "VarnothTypes.h"

namespace Varnoth::Core {

class CProperty;

// "MemoryManager.iMemoryUsedCurrent", "...UsedPeak", "...AllocsCurrent", "...AllocsTotal".
extern const char* const kMemoryStatisticKeys[4];

// Adds the time-stamp cycles of its scope to a 32-bit counter (which wraps).
class CCycleCounter {
public:
  explicit CCycleCounter(ULong& counter);
  ~CCycleCounter();
  CCycleCounter(const CCycleCounter&) = delete;
  CCycleCounter& operator=(const CCycleCounter&) = delete;

private:
  ULong& m_counter;
  ULong m_start;
};

// The four statistic properties of one allocator. They are written with the heap's lock held.
class CRealtimeStats {
public:
  // On only when all four properties exist; off forgets them.
  void Enable(bool on);
  bool IsOn() const { return m_on; }
  void Allocated(ULong bytes);
  void Released(ULong bytes);

private:
  enum Figure { eUsedCurrent, eUsedPeak, eAllocsCurrent, eAllocsTotal, eFigureCount };
  Long& Value(Figure figure) const;

  CProperty* m_properties[eFigureCount] = {};
  bool m_on = false;
};

}  // namespace Varnoth::Core
