#pragma once
// What every allocator of the engine heap counts: processor cycles spent, and the live statistic
// properties that it keeps current while they exist.
#include <type_traits>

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

// Times one operation in every sample period of each kind and counts it for all of them: two
// serialised reads of the time-stamp counter cost more than an allocation. The first operation is
// always timed; a period of 1 times every operation. The operation timed runs out of line, so
// that the others carry nothing of the timing but a countdown.
class CCycleCounter {
public:
  template <class Operation>
  [[gnu::always_inline]] static auto Run(ULong& total, ULong& untilSample, Operation&& operation) {
    if (--untilSample != 0) [[likely]] return operation();
    return RunTimed(total, untilSample, operation);
  }
  template <class Operation>
  [[gnu::always_inline]] static auto Run(CCycleCount& count, Operation&& operation) {
    return Run(count.total, count.untilSample, operation);
  }

  // Counts an operation that is not the one timed in its period, for a path that does no timing;
  // false, with nothing counted, when it is the one.
  [[gnu::always_inline]] static bool CountUntimed(CCycleCount& count) {
    if (count.untilSample <= 1) return false;
    --count.untilSample;
    return true;
  }

  static ULong SamplePeriod() { return s_samplePeriod; }
  // Counts already running finish their current period first.
  static void SetSamplePeriod(ULong period) { s_samplePeriod = period == 0 ? 1 : period; }

private:
  // The operation comes by value, so that the untimed ones need not keep it in memory.
  template <class Operation>
  [[gnu::noinline]] static auto RunTimed(ULong& total, ULong& untilSample, Operation operation) {
    ULong period = untilSample = s_samplePeriod;
    auto start = static_cast<ULong>(Platform::ReadSerializedTimeStamp());
    auto count = [&] { total += (static_cast<ULong>(Platform::ReadSerializedTimeStamp()) - start) * period; };
    if constexpr (std::is_void_v<decltype(operation())>) {
      operation();
      count();
    } else {
      auto result = operation();
      count();
      return result;
    }
  }

  static ULong s_samplePeriod;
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
