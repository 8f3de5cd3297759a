/*
 * Sends each request to the small-object or the big-object allocator by its size, and each release
 * to the owner of the address. Before Init, after ShutDown and after a fatal error, requests go to
 * the C heap instead, so a release must tell the two heaps apart. The exported functions at the
 * end first try a short path through one size class, and otherwise fall back to the manager's own
 * methods, which take the engine heap guard. All managers share one region and one pair of
 * allocators, held in function-local statics.
 */
#include "MemoryManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "memory/BigObjectAllocator.h"
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "memory/MemoryData.h"
#include "memory/MemoryStatistics.h"
#include "kernel/NeverDestroyed.h"
#include "Platform/Memory.h"
#include "SimpleParser.h"
#include "memory/SmallObjectAllocator.h"
#include "Timer.h"

namespace Varnoth::Core {

Byte CMemoryManager::m_uiRefCount = 0;
// Nothing here clears it again: once set, requests go to the C heap and releases are dropped.
bool CMemoryManager::m_bFatalError = false;

namespace {

constexpr const char kReservedMemoryKey[] = "MemoryManager.iReservedMemory";
constexpr const char kDumpKey[] = "MemoryManager.Dump";
constexpr const char kLabel[] = "CMemoryManager";

// The three parts of the heap, shared by every manager and built by the first one.
CMemoryData& TheMemoryData() {
  // Built by the first call; later calls return the same object, which is how all managers come to
  // share one region.
  static CNeverDestroyed<CMemoryData> data;
  return data.Get();
}

CBigObjectAllocator& TheBigObjectAllocator() {
  static CNeverDestroyed<CBigObjectAllocator> allocator;
  return allocator.Get();
}

CSmallObjectAllocator& TheSmallObjectAllocator() {
  static CNeverDestroyed<CSmallObjectAllocator> allocator;
  return allocator.Get();
}

CConfigSystem* Config() { return CKernel::GetInstance().GetConfigSystem(); }

void LogLine(ILogger::MsgType type, const char* text) {
  // The text goes in as an argument, not as the format, so a percent sign in it (the fragmentation
  // line has one) is printed as it stands. Without a logger the line is dropped.
  if (ILogger* logger = CKernel::GetInstance().GetLogger()) logger->Log(type, kLabel, "%s", text);
}

// The callers fill this by position, so the order of the members matters: three counts, then four
// byte sizes.
struct HeapFigures {
  ULong allocations;
  ULong releases;
  ULong live;
  ULong inUse;
  ULong peak;
  ULong requested;
  ULong handedOut;
};

void LogHeapFigures(const char* heap, const HeapFigures& figures) {
  // Each size needs a string of its own that lives until Format has read its c_str pointer.
  std::string inUse = CMemoryData::FormatSize(figures.inUse);
  std::string peak = CMemoryData::FormatSize(figures.peak);
  std::string requested = CMemoryData::FormatSize(figures.requested);
  std::string handedOut = CMemoryData::FormatSize(figures.handedOut);
  LogLine(ILogger::eMsgInfo, Format("%s: %u allocations, %u releases, %u live, %s in use (peak %s), %s requested, "
                                    "%s handed out",
                                    heap, figures.allocations, figures.releases, figures.live, inUse.c_str(),
                                    peak.c_str(), requested.c_str(), handedOut.c_str()));
}

// Microseconds per operation at the processor's frequency in MHz; 0 when either is unknown.
double Microseconds(ULong cycles, ULong operations, float megahertz) {
  if (operations == 0 || megahertz <= 0.0f) return 0.0;
  // A frequency in MHz is cycles per microsecond: 3000 cycles over 10 operations at 3000 MHz give
  // 300 / 3000 = 0.1. The cast comes first, so that the division keeps its fraction.
  return static_cast<double>(cycles) / operations / megahertz;
}

}  // namespace

// Takes hold of the shared parts but reserves nothing; until Init runs, this manager serves from
// the C heap.
CMemoryManager::CMemoryManager()
    : m_memoryData(&TheMemoryData()),
      m_bigObjectAllocator(&TheBigObjectAllocator()),
      m_smallObjectAllocator(&TheSmallObjectAllocator()) {
  ++m_uiRefCount;
}

// The copy points at the same region and allocators, while the C-heap counters and the initialised
// flag are its own from here on. It counts itself, because its destructor will count down.
CMemoryManager::CMemoryManager(const CMemoryManager& other)
    : CObject(other),
      m_initTime(other.m_initTime),
      m_cHeapAllocCount(other.m_cHeapAllocCount),
      m_cHeapAllocCycles(other.m_cHeapAllocCycles),
      m_cHeapFreeCount(other.m_cHeapFreeCount),
      m_cHeapFreeCycles(other.m_cHeapFreeCycles),
      m_initialised(other.m_initialised),
      m_memoryData(other.m_memoryData),
      m_bigObjectAllocator(other.m_bigObjectAllocator),
      m_smallObjectAllocator(other.m_smallObjectAllocator) {
  ++m_uiRefCount;
}

// The lock stays: blocks may still be freed after the last manager is gone.
CMemoryManager::~CMemoryManager() { --m_uiRefCount; }

void CMemoryManager::RaiseFatal(const char* message, std::source_location where) {
  // Set before the report, so that whatever the error handler allocates comes from the C heap and
  // not from a region in an unknown state.
  m_bFatalError = true;
  CErrorHandler::VarnothError(message, where.file_name(), where.line());
}

// Passes its own location on, so that the report names the place given to it and not this
// function.
void CMemoryManager::RaiseInvalidAddress(const void* address, std::source_location where) {
  RaiseFatal(Format("Trying to free invalid address 0x%016llX",
                    static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address))),
             where);
}

void CMemoryManager::Init(ULong reservedSize) {
  if (m_initialised) return;
  Platform::CEngineHeapGuard guard;
  // A region that ShutDown kept for its live blocks is still reserved. It is taken up again with
  // its allocators as they stand, and the size asked for is then ignored.
  if (!m_memoryData->IsReserved()) {
    m_memoryData->Init(reservedSize == 0 ? kDefaultReservedSize : reservedSize);
    // The allocators come after the region, whose boundaries and page size must be set before they
    // work on it.
    m_bigObjectAllocator->Init(CMemoryData::eLowPart, *m_memoryData);
    m_smallObjectAllocator->Init(CMemoryData::eHighPart, *m_memoryData);
  }
  m_initTime = CTimer::GetTime();
  // Comes last: this flag opens the region to requests, so everything behind it must be ready.
  m_initialised = true;
}

void CMemoryManager::SetCycleSamplePeriod(ULong period) { CCycleCounter::SetSamplePeriod(period); }

ULong CMemoryManager::GetCycleSamplePeriod() { return CCycleCounter::SamplePeriod(); }

inline void* CMemoryManager::AllocInline(ULong size) {
  // Both flags are tested before the guard is taken, so C-heap requests do not hold the engine
  // heap's lock.
  if (m_initialised && !m_bFatalError) [[likely]] {
    Platform::CEngineHeapGuard guard;
    if (size <= kLargestSmallSize) return m_smallObjectAllocator->Alloc(size, *m_memoryData);
    return m_bigObjectAllocator->Alloc(size, *m_memoryData);
  }
  return CHeapAlloc(size);
}

void* CMemoryManager::Alloc(ULong size) { return AllocInline(size); }

void* CMemoryManager::AllocPlatformAligned(ULong size) { return AllocPlatformAlignedInline(size); }

// Routes by size like AllocInline, but through the allocators' aligned forms. A block from here
// must go back through FreePlatformAligned, because for a big block the plain Free expects another
// position.
inline void* CMemoryManager::AllocPlatformAlignedInline(ULong size) {
  if (m_initialised && !m_bFatalError) [[likely]] {
    Platform::CEngineHeapGuard guard;
    if (size <= kLargestSmallSize) return m_smallObjectAllocator->AllocAligned(size, *m_memoryData);
    return m_bigObjectAllocator->AllocAligned(size, *m_memoryData);
  }
  // The C heap's blocks are aligned as the platform promises.
  return CHeapAlloc(size);
}

// Counts the request and hands malloc's result on, null included; callers must be ready for that
// null.
void* CMemoryManager::CHeapAlloc(ULong size) {
  ++m_cHeapAllocCount;
  return CCycleCounter::Run(m_cHeapAllocCycles, m_cHeapAllocsUntilTimed, [&] { return std::malloc(size); });
}

void CMemoryManager::CHeapFree(void* block) {
  ++m_cHeapFreeCount;
  CCycleCounter::Run(m_cHeapFreeCycles, m_cHeapFreesUntilTimed, [&] { std::free(block); });
}

// The order matters: Contains covers the whole reservation, so it may only be asked once both
// committed parts are ruled out. With 64 MB reserved, 4 MB committed low and 4 MB high, an address
// 10 MB in is eUncommitted.
inline CMemoryManager::AddressClass CMemoryManager::Classify(const void* block) const {
  if (m_memoryData->InLowPart(block)) return eLowPart;
  if (m_memoryData->InHighPart(block)) return eHighPart;
  if (m_memoryData->Contains(block)) return eUncommitted;
  return eOutside;
}

// Blocks of the platform-aligned forms may lie 8 bytes into a big block (AllocAligned).
inline void CMemoryManager::FreeInline(void* block, bool platformAligned) {
  // Applies to blocks of the region and of the C heap alike: after a fatal error they are left
  // where they are.
  if (m_bFatalError) return;
  if (!m_initialised) {
    // A block of a region kept at shutdown is abandoned: its memory must stay where it is.
    if (!m_memoryData->Contains(block)) CHeapFree(block);
    return;
  }
  // Null lies outside the region, so without this test it would be passed to the C heap and
  // counted as a release.
  if (block == nullptr) return;
  __builtin_prefetch(block, 1);  // the release writes the block
  Platform::CEngineHeapGuard guard;
  // The small blocks first: most blocks are small.
  if (m_memoryData->InHighPart(block) && m_smallObjectAllocator->GetPartID() == eHighPart) [[likely]] {
    m_smallObjectAllocator->Free(static_cast<Byte*>(block));
    return;
  }
  FreeOutsideSmallPart(block, platformAligned);
}

// Runs under the guard that FreeInline holds. The part is compared with the part each allocator
// was given in Init, which also covers a small-object allocator that does not own the high part.
void CMemoryManager::FreeOutsideSmallPart(void* block, bool platformAligned) {
  AddressClass where = Classify(block);
  if (where == m_smallObjectAllocator->GetPartID()) {
    m_smallObjectAllocator->Free(static_cast<Byte*>(block));
  } else if (where == m_bigObjectAllocator->GetPartID()) {
    // The address alone does not tell the two forms apart, so the caller's choice of release
    // function is carried down to here.
    if (platformAligned) {
      m_bigObjectAllocator->FreeAligned(static_cast<Byte*>(block), *m_memoryData);
    } else {
      m_bigObjectAllocator->Free(static_cast<Byte*>(block), *m_memoryData);
    }
  } else if (where == eOutside) {
    // A block allocated before Init and released after it ends here.
    CHeapFree(block);
  } else {
    // Inside the reservation but in no allocator's part: the C heap cannot have handed out such an
    // address either, so no owner is left.
    RaiseInvalidAddress(block);
  }
}

void CMemoryManager::Free(void* block) { FreeInline(block, false); }

// Counterpart of AllocPlatformAligned. For small and C-heap blocks it does the same as Free; for
// big ones it does not.
void CMemoryManager::FreePlatformAligned(void* block) { FreeInline(block, true); }

UInt64 CMemoryManager::BlockSize(void* block) const {
  Platform::CEngineHeapGuard guard;
  switch (Classify(block)) {
    case eLowPart:
      return CBigObjectAllocator::Block::OfPayload(block)->Size();
    case eHighPart:
      // A small page keeps the index of its size class in its last byte. The result is the size of
      // the class, which may be more than the caller asked for.
      return m_smallObjectAllocator->GetSizeClass(CSmallObjectAllocator::PageOf(block)[CSmallObjectAllocator::kSmallPageSize - 1])
          .GetSize();
    case eOutside:
      return Platform::CHeapBlockSize(block);
    default:
      return 0;
  }
}

// The new block is allocated before the old one is touched, so when null comes back the old block
// is still valid and still the caller's. The old block must come from Alloc, since it is measured
// and released in the plain form. Each step takes the guard for itself, and the copy runs without
// it.
void* CMemoryManager::Realloc(void* block, ULong size) {
  void* fresh = Alloc(size);
  if (block == nullptr || fresh == nullptr) return fresh;
  // The smaller size limits the copy: shrinking 96 bytes to 40 copies 40, growing 40 to 96 copies
  // the 40 bytes the old block has.
  std::memcpy(fresh, block, static_cast<std::size_t>(std::min<UInt64>(BlockSize(block), size)));
  Free(block);
  return fresh;
}

ULong CMemoryManager::LiveRegionBlocks() const {
  return m_bigObjectAllocator->GetLiveBlocks() + m_smallObjectAllocator->GetStatistics().liveBlocks;
}

void CMemoryManager::ShutDown() {
  if (!m_initialised) return;
  Platform::CEngineHeapGuard guard;
  // From here on, new requests go to the C heap, whether or not the region can be released.
  m_initialised = false;
  // Live blocks still point into the region, so it stays reserved and the allocators keep their
  // state. FreeInline then ignores releases of those blocks.
  if (LiveRegionBlocks() != 0) return;
  m_memoryData->ReleaseRegion();
  // The allocators' records describe the region just released; fresh ones let a later Init start
  // from nothing.
  ResetAllocators();
}

// Rebuilds both in place, so the pointers that managers hold to them remain valid. The destructors
// run after the region has gone and must not touch its memory.
void CMemoryManager::ResetAllocators() {
  m_bigObjectAllocator->~CBigObjectAllocator();
  new (m_bigObjectAllocator) CBigObjectAllocator;
  m_smallObjectAllocator->~CSmallObjectAllocator();
  new (m_smallObjectAllocator) CSmallObjectAllocator;
}

MemoryStatus CMemoryManager::GetMemoryStatus() {
  CSmallObjectAllocator::Statistics small = m_smallObjectAllocator->GetStatistics();
  const CBigObjectAllocator& big = *m_bigObjectAllocator;
  // The peak is the sum of two separate peaks and can exceed what was ever in use at once: 50 MB
  // big at one time and 10 MB small at another give 60 MB. C-heap blocks are not included.
  return MemoryStatus{big.GetCurrentBytes() + small.bytesInUse, big.GetPeakBytes() + small.peakBytes,
                      big.GetLiveBlocks() + small.liveBlocks, big.GetAllocationCount() + small.allocationCount};
}

void CMemoryManager::RegisterFunctions() {
  CConfigSystem* config = Config();
  // The size this region really has, which the launcher sets.
  config->AddProperty(kReservedMemoryKey, static_cast<Long>(m_memoryData->GetReservedSize()), CProperty::eReadOnly);
  // These read 0 until PublishStatus writes the first figures.
  for (const char* key : kMemoryStatisticKeys) config->AddProperty(key, Long{0}, CProperty::eReadOnly);
  // The pointer stored is the ICommon reached through ICommand, the interface that runs the dump.
  config->AddProperty(kDumpKey, static_cast<ICommon*>(static_cast<ICommand*>(this)), CProperty::eNone);
}

void CMemoryManager::UnregisterFunctions() {
  CConfigSystem* config = Config();
  if (config == nullptr) return;
  // Must name every key that RegisterFunctions adds; a key added there needs an entry here too.
  const char* keys[] = {kReservedMemoryKey, kMemoryStatisticKeys[0], kMemoryStatisticKeys[1],
                        kMemoryStatisticKeys[2], kMemoryStatisticKeys[3], kDumpKey};
  for (const char* key : keys) {
    if (config->ExistProperty(key)) config->RemoveProperty(key);
  }
  // The domain goes last, after the properties that lived in it.
  if (config->FindSubDomain("MemoryManager") != nullptr) config->RemoveSubDomain("MemoryManager");
}

void CMemoryManager::EnableRealtimeStats(bool on) {
  Platform::CEngineHeapGuard guard;
  // Published under the same guard that covers the switch, so the properties start from current
  // figures before the allocators are told to report.
  if (on) PublishStatus();
  m_bigObjectAllocator->EnableRealtimeStats(on);
  m_smallObjectAllocator->EnableRealtimeStats(on);
}

void CMemoryManager::PublishStatus() {
  CConfigSystem* config = Config();
  if (config == nullptr) return;
  MemoryStatus status = GetMemoryStatus();
  // In the order of kMemoryStatisticKeys, as the loop pairs figure and key by index.
  const ULong figures[] = {status.uiMemoryUsedCurrent, status.uiMemoryUsedPeak, status.uiAllocsCurrent,
                           status.uiAllocsTotal};
  for (int figure = 0; figure < 4; ++figure) {
    const char* key = kMemoryStatisticKeys[figure];
    // A key that is not registered is skipped, so publishing before RegisterFunctions or after
    // UnregisterFunctions changes nothing.
    if (config->ExistProperty(key)) config->GetProperty(key).SetValue(static_cast<Long>(figures[figure]));
  }
}

void CMemoryManager::Exec(const char* line) {
  CSimpleParser parser("Dump", line);
  if (parser.m_commandIndex < 0) {
    LogLine(ILogger::eMsgInfo, "Unrecognized command");
    return;
  }
  // Only a single parameter is looked at; any other number of them leads to the usage line.
  const char* argument = parser.GetNumParams() == 1 ? parser.GetParam(0) : "";
  if (std::strcmp(argument, "MaxInfo") == 0) {
    Dump(MaxInfo);
  } else if (std::strcmp(argument, "MinInfo") == 0) {
    Dump(MinInfo);
  } else {
    LogLine(ILogger::eMsgUsage, "Usage: MemoryManager.Dump([MaxInfo|MinInfo])");
  }
}

// Both levels log the small-object figures; MaxInfo adds the big objects, the timings and the
// address space. The logger is checked before the section opens, so each section opened is also
// closed.
void CMemoryManager::Dump(VerboseDump verbose) {
  ILogger* logger = CKernel::GetInstance().GetLogger();
  if (logger == nullptr) return;
  logger->CreateSection("MemoryManager.Dump", ILogger::eMsgInfo);
  if (m_initialised) LogLine(ILogger::eMsgInfo, Format("Running for %.2f s", CTimer::GetTime() - m_initTime));
  LogSmallObjects();
  if (verbose == MaxInfo) {
    LogBigObjects();
    LogTimings();
    LogAddressSpace();
  }
  logger->EndSection(ILogger::eMsgInfo);
}

void CMemoryManager::LogSmallObjects() {
  CSmallObjectAllocator::Statistics small = m_smallObjectAllocator->GetStatistics();
  LogHeapFigures("Small objects",
                 HeapFigures{small.allocationCount, small.releaseCount, small.liveBlocks, small.bytesInUse,
                             small.peakBytes, small.bytesRequested, small.bytesHandedOut});
}

void CMemoryManager::LogBigObjects() {
  CBigObjectAllocator& big = *m_bigObjectAllocator;
  LogHeapFigures("Big objects",
                 HeapFigures{big.GetAllocationCount(), big.GetReleaseCount(), big.GetLiveBlocks(), big.GetCurrentBytes(),
                             big.GetPeakBytes(), big.GetBytesRequested(), big.GetBytesHandedOut()});
  LogLine(ILogger::eMsgInfo, Format("C heap: %u allocations, %u releases", m_cHeapAllocCount, m_cHeapFreeCount));
  // The walk reads blocks inside the region, which may be gone once the manager is shut down.
  if (!m_initialised) return;
  // Declared outside the guarded scope so that the line is logged after the lock has been given
  // back.
  float fragmentation = 0.0f;
  {
    // The walk follows the blocks' own links, which another thread may be rewriting.
    Platform::CEngineHeapGuard guard;
    fragmentation = big.MeasureFragmentation(*m_memoryData);
  }
  LogLine(ILogger::eMsgInfo, Format("Big-object heap fragmentation: %.2f %%", fragmentation));
}

void CMemoryManager::LogTimings() {
  CConfigSystem* config = Config();
  // Without a known frequency cycles cannot be turned into time, so the whole line is left out. A
  // heap with no operations shows 0.000.
  if (config == nullptr || !config->ExistProperty("CPU.frequency")) return;
  float megahertz = config->GetProperty("CPU.frequency").GetValue<float>();
  CSmallObjectAllocator::Statistics small = m_smallObjectAllocator->GetStatistics();
  const CBigObjectAllocator& big = *m_bigObjectAllocator;
  LogLine(ILogger::eMsgInfo,
          Format("Microseconds per allocation / release: small %.3f / %.3f, big %.3f / %.3f, C heap %.3f / %.3f",
                 Microseconds(small.allocationCycles, small.allocationCount, megahertz),
                 Microseconds(small.releaseCycles, small.releaseCount, megahertz),
                 Microseconds(big.GetAllocationCycles(), big.GetAllocationCount(), megahertz),
                 Microseconds(big.GetReleaseCycles(), big.GetReleaseCount(), megahertz),
                 Microseconds(m_cHeapAllocCycles, m_cHeapAllocCount, megahertz),
                 Microseconds(m_cHeapFreeCycles, m_cHeapFreeCount, megahertz)));
}

void CMemoryManager::LogAddressSpace() {
  Platform::AddressSpaceSummary summary;
  if (!Platform::SummarizeAddressSpace(summary)) return;
  std::string committed = CMemoryData::FormatSize(summary.largestCommitted);
  std::string reserved = CMemoryData::FormatSize(summary.largestReserved);
  std::string unused = CMemoryData::FormatSize(summary.largestFree);
  LogLine(ILogger::eMsgInfo, Format("Largest regions: committed %s, reserved %s, free %s", committed.c_str(),
                                    reserved.c_str(), unused.c_str()));
}

}  // namespace Varnoth::Core

namespace {

using Varnoth::Byte;
using Varnoth::ULong;
using Varnoth::Core::CMemoryData;
using Varnoth::Core::CMemoryManager;
using Varnoth::Core::CSmallObjectAllocator;

// Null until the first request or release goes the whole way; nothing here sets it back.
CMemoryManager* g_memoryManager = nullptr;

// Kept out of line so that the rare kernel lookup adds no code to the callers of Manager.
[[gnu::noinline]] CMemoryManager& FetchManager() {
  g_memoryManager = Varnoth::Core::CKernel::GetInstance().GetMemoryManager();
  return *g_memoryManager;
}

// Filled by the first allocation; building the kernel and its manager allocates nothing.
CMemoryManager& Manager() {
  if (g_memoryManager == nullptr) [[unlikely]] return FetchManager();
  return *g_memoryManager;
}

// The usual requests are served without a single call, so that they need no stack frame: a small
// block, on the thread the lock favours, when no other thread wants the lock and the size class
// needs nothing but a block taken or put back. Everything else goes the whole way, through the
// manager's own Alloc and Free. `serving`: the region serves requests (initialised, no fatal error),
// which also means that the small-object allocator owns the high part.
// `ClassSizeOf`: the size class that serves a request (CSmallObjectAllocator's ClassSizeOf or
// AlignedClassSizeOf), worked out once the request is known to be small.
template <ULong (*ClassSizeOf)(ULong)>
[[gnu::always_inline]] inline void* TryAllocQuickly(bool serving, CSmallObjectAllocator& small, ULong size) {
  // The lock is tried last, so a request refused for its size or state has nothing to unlock. Null
  // from this function means only that the whole way must be tried, not that memory has run out.
  if (size > CMemoryManager::kLargestSmallSize || !serving || !Varnoth::Platform::TryLockEngineHeapQuickly()) {
    return nullptr;
  }
  // May be null when the class has no block ready; the lock is given back in either case before
  // the caller falls back.
  void* block = small.TryAlloc(ClassSizeOf(size), size);
  Varnoth::Platform::UnlockEngineHeapQuickly();
  return block;
}

[[gnu::always_inline]] inline bool TryFreeQuickly(bool serving, const CMemoryData& data, CSmallObjectAllocator& small,
                                                  void* block) {
  // A null block fails this test too, since it lies below the high part, and ends in FreeInline,
  // which ignores it.
  if (!serving || !data.InHighPart(block)) return false;
  __builtin_prefetch(block, 1);  // the release writes the block
  if (!Varnoth::Platform::TryLockEngineHeapQuickly()) return false;
  // False means the block has not been released, so the caller must still do it; after true it
  // must not.
  bool freed = small.TryFree(static_cast<Byte*>(block));
  Varnoth::Platform::UnlockEngineHeapQuickly();
  return freed;
}

// These begin the request anew through Manager, which also looks the manager up when the pointer
// is still null.
[[gnu::noinline]] void* AllocTheWholeWay(ULong size) { return Manager().Alloc(size); }
[[gnu::noinline]] void FreeTheWholeWay(void* block) { Manager().Free(block); }
[[gnu::noinline]] void* AllocPlatformAlignedTheWholeWay(ULong size) { return Manager().AllocPlatformAligned(size); }
[[gnu::noinline]] void FreePlatformAlignedTheWholeWay(void* block) { Manager().FreePlatformAligned(block); }

}  // namespace

// The quick paths are built for AVX-512, for AVX2 and for any x86-64, and the loader picks the
// build the processor can run: a wide build fills a block with fewer stores (BlockFill.h).
#define ENGINE_HEAP_QUICK_PATH __attribute__((target_clones("avx512f", "avx2", "default")))

// The first call finds no manager and goes the whole way, which fills the pointer; later small
// requests can then end in the quick attempt. A big request, a busy lock or an empty class all
// lead to the same fallback.
extern "C" ENGINE_HEAP_QUICK_PATH void* VarnothNew(ULong size) {
  if (CMemoryManager* manager = g_memoryManager) [[likely]] {
    bool serving = manager->m_initialised && !CMemoryManager::m_bFatalError;
    auto* small = manager->m_smallObjectAllocator;
    if (void* block = TryAllocQuickly<CSmallObjectAllocator::ClassSizeOf>(serving, *small, size)) [[likely]] {
      return block;
    }
  }
  return AllocTheWholeWay(size);
}

extern "C" ENGINE_HEAP_QUICK_PATH void VarnothDelete(void* block) {
  if (CMemoryManager* manager = g_memoryManager) [[likely]] {
    bool serving = manager->m_initialised && !CMemoryManager::m_bFatalError;
    if (TryFreeQuickly(serving, *manager->m_memoryData, *manager->m_smallObjectAllocator, block)) [[likely]] return;
  }
  FreeTheWholeWay(block);
}

// Small blocks of more than 8 bytes are 16-byte aligned: their size class is a multiple of 16.
ENGINE_HEAP_QUICK_PATH void* Varnoth::Core::PlatformAlignedNew(ULong size) {
  if (CMemoryManager* manager = g_memoryManager) [[likely]] {
    bool serving = manager->m_initialised && !CMemoryManager::m_bFatalError;
    auto* small = manager->m_smallObjectAllocator;
    // Differs from VarnothNew in the class chosen for the size, and its fallback is the aligned
    // form, so that big blocks are aligned as well.
    if (void* block = TryAllocQuickly<CSmallObjectAllocator::AlignedClassSizeOf>(serving, *small, size)) [[likely]] {
      return block;
    }
  }
  return AllocPlatformAlignedTheWholeWay(size);
}

// A small block is released the same way whatever its alignment.
ENGINE_HEAP_QUICK_PATH void Varnoth::Core::PlatformAlignedDelete(void* block) {
  if (CMemoryManager* manager = g_memoryManager) [[likely]] {
    bool serving = manager->m_initialised && !CMemoryManager::m_bFatalError;
    if (TryFreeQuickly(serving, *manager->m_memoryData, *manager->m_smallObjectAllocator, block)) [[likely]] return;
  }
  // The fallback must be the aligned form: a big block from PlatformAlignedNew may not start where
  // the plain Free expects it.
  FreePlatformAlignedTheWholeWay(block);
}
