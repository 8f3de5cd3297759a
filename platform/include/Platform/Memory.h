#pragma once
// Address space for the engine heap: reserved without access, committed and given back page by
// page, and the one lock that guards the heap. Nothing here allocates.
#include <cstddef>
#include <cstdint>

namespace Varnoth::Platform {

// Reservations start on this boundary, so that the heap's 8192-byte pages and its 64 KB chunks
// line up whatever boundary the system maps at.
constexpr std::size_t kAllocationGranularity = 65536;

std::size_t GetPageSize();

// Address space that nothing may touch until it is committed; null when the system refuses.
void* ReserveAddressSpace(std::size_t size);
void ReleaseAddressSpace(void* base, std::size_t size);
// Makes reserved pages readable and writable; they read as zeros.
bool CommitPages(void* at, std::size_t size);
// Drops the pages' contents and access; the address space stays reserved.
void DecommitPages(void* at, std::size_t size);

// The usable size of a block of the C library's heap.
std::size_t CHeapBlockSize(void* block);

// The largest stretches of the process's address space in each state.
struct AddressSpaceSummary {
  std::uint64_t largestCommitted = 0;  // mapped with some access
  std::uint64_t largestReserved = 0;   // mapped without access
  std::uint64_t largestFree = 0;       // not mapped, below the top of user space
};
bool SummarizeAddressSpace(AddressSpaceSummary& summary);

// The engine heap's lock: recursive, so that an error raised while it is held can still allocate;
// statically initialised, so that it works before any constructor has run; never destroyed.
void LockEngineHeap();
void UnlockEngineHeap();

class CEngineHeapGuard {
public:
  CEngineHeapGuard() { LockEngineHeap(); }
  ~CEngineHeapGuard() { UnlockEngineHeap(); }
  CEngineHeapGuard(const CEngineHeapGuard&) = delete;
  CEngineHeapGuard& operator=(const CEngineHeapGuard&) = delete;
};

}  // namespace Varnoth::Platform
