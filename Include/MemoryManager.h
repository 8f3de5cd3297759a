#pragma once
// The engine heap. Every library's operator new and delete forward to VarnothNew and VarnothDelete,
// so a block may be freed by another library than the one that allocated it. Requests of up to
// 512 bytes go to the small-object allocator, larger ones to the big-object allocator, both in one
// region reserved at kernel start-up; before that, and after a fatal error of the heap, the C
// library's heap serves them.
#include <source_location>

#include "BaseObject.h"
#include "ICommand.h"

extern "C" {
void* VarnothNew(Varnoth::ULong size);
void VarnothDelete(void* block);
}

namespace Varnoth::Core {

// The same heap as VarnothNew and VarnothDelete, for operator new and delete.
void* PlatformAlignedNew(ULong size);
void PlatformAlignedDelete(void* block);

class CMemoryData;
class CBigObjectAllocator;
class CSmallObjectAllocator;

struct MemoryStatus {
  ULong uiMemoryUsedCurrent;  // big blocks with their headers, small blocks at their class size
  ULong uiMemoryUsedPeak;
  ULong uiAllocsCurrent;
  ULong uiAllocsTotal;
};

class CMemoryManager : public CObject<CBaseObject, ICommand> {
public:
  enum VerboseDump { MinInfo = 0, MaxInfo = 1 };
  static constexpr ULong kDefaultReservedSize = 134217728;
  static constexpr ULong kLargestSmallSize = 512;

  CMemoryManager();
  // A copy shares the heap.
  CMemoryManager(const CMemoryManager& other);
  CMemoryManager& operator=(const CMemoryManager&) = delete;
  ~CMemoryManager() override;

  const char* GetName() override { return "CMemoryManager"; }
  ULong GetImplID() override { return 0; }

  // Reserves the region (0: kDefaultReservedSize) and sets the allocators up; nothing when already
  // initialised. A region kept at shutdown is taken up again as it stands.
  void Init(ULong reservedSize);
  void* Alloc(ULong size);
  void Free(void* block);
  // Operator new's blocks: those of more than 8 bytes, which may hold any type, are 16-byte aligned.
  void* AllocPlatformAligned(ULong size);
  // Frees what AllocPlatformAligned or Alloc handed out.
  void FreePlatformAligned(void* block);
  // A new block with the old one's contents, as far as both reach; the old block is freed.
  void* Realloc(void* block, ULong size);
  // New requests go to the C heap. The region goes back to the system only when no block of it is
  // live; otherwise it stays mapped and frees of its blocks are ignored.
  void ShutDown();
  void RegisterFunctions();
  void UnregisterFunctions();
  void EnableRealtimeStats(bool on);
  MemoryStatus GetMemoryStatus();
  // The largest request that Alloc and operator new serve now without the fatal error of a heap
  // that cannot hold it; while the C heap serves, the largest size the heap takes at all.
  ULong GetLargestAllocatable();
  // Logs the heap's figures through the kernel's logger.
  void Dump(VerboseDump verbose);
  // "MemoryManager.Dump [MaxInfo|MinInfo]"
  void Exec(const char* line) override;

  bool IsInitialised() const { return m_initialised; }
  // The cycle counters time one operation in `period` of each kind and count it `period` times
  // (64 unless set; 1 times every operation, at the cost of two serialised time-stamp reads each).
  static void SetCycleSamplePeriod(ULong period);
  static ULong GetCycleSamplePeriod();
  const CMemoryData& GetMemoryData() const { return *m_memoryData; }

  // Every fatal error of the heap: the flag comes first, so that the error path's own
  // allocations are served by the C heap.
  [[noreturn]] static void RaiseFatal(const char* message,
                                      std::source_location where = std::source_location::current());
  [[noreturn]] static void RaiseInvalidAddress(const void* address,
                                               std::source_location where = std::source_location::current());

  static Byte m_uiRefCount;
  // Set by every fatal error of the heap and never cleared: from then on allocations come from the
  // C heap and frees are ignored.
  static bool m_bFatalError;

private:
  enum AddressClass : Byte { eLowPart = 0, eHighPart = 1, eOutside = 2, eUncommitted = 3 };
  inline AddressClass Classify(const void* block) const;
  // The whole paths of Alloc, Free and their platform-aligned forms. VarnothNew, VarnothDelete and
  // operator new and delete serve the usual small requests without a call, and every other one here.
  [[gnu::always_inline]] inline void* AllocInline(ULong size);
  [[gnu::always_inline]] inline void* AllocPlatformAlignedInline(ULong size);
  [[gnu::always_inline]] inline void FreeInline(void* block, bool platformAligned);
  // A release with the heap's lock held of anything but a block of the small-object allocator.
  void FreeOutsideSmallPart(void* block, bool platformAligned);
  friend void* ::VarnothNew(Varnoth::ULong size);
  friend void ::VarnothDelete(void* block);
  friend void* PlatformAlignedNew(ULong size);
  friend void PlatformAlignedDelete(void* block);
  void* CHeapAlloc(ULong size);
  void CHeapFree(void* block);
  // The usable size of a live block, wherever it lies.
  UInt64 BlockSize(void* block) const;
  ULong LiveRegionBlocks() const;
  void ResetAllocators();
  void PublishStatus();
  void LogSmallObjects();
  void LogBigObjects();
  void LogTimings();
  void LogAddressSpace();

  float m_initTime = 0.0f;
  ULong m_cHeapAllocCount = 0;
  ULong m_cHeapAllocCycles = 0;
  ULong m_cHeapFreeCount = 0;
  ULong m_cHeapFreeCycles = 0;
  ULong m_cHeapAllocsUntilTimed = 1;
  ULong m_cHeapFreesUntilTimed = 1;
  bool m_initialised = false;
  CMemoryData* m_memoryData;
  CBigObjectAllocator* m_bigObjectAllocator;
  CSmallObjectAllocator* m_smallObjectAllocator;
};

}  // namespace Varnoth::Core
