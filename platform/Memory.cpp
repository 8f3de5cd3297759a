#include "Platform/Memory.h"

#include <malloc.h>
#include <linux/futex.h>
#include <linux/membarrier.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace Varnoth::Platform {

namespace {

// The top of the user part of the address space on x86-64 with 4-level page tables.
constexpr std::uint64_t kUserSpaceEnd = 0x800000000000ull;

enum class RegionState { Free, Reserved, Committed };

struct RegionRun {
  RegionState state = RegionState::Free;
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

void Account(const RegionRun& run, AddressSpaceSummary& summary) {
  std::uint64_t size = run.end - run.begin;
  std::uint64_t& largest = run.state == RegionState::Committed  ? summary.largestCommitted
                           : run.state == RegionState::Reserved ? summary.largestReserved
                                                                : summary.largestFree;
  if (size > largest) largest = size;
}

// Adds [begin, end) in `state`, merging it with the run before when the state is the same.
void Extend(RegionRun& run, RegionState state, std::uint64_t begin, std::uint64_t end,
            AddressSpaceSummary& summary) {
  if (begin >= end) return;
  if (run.state == state && run.end == begin) {
    run.end = end;
    return;
  }
  if (run.end > run.begin) Account(run, summary);
  run = RegionRun{state, begin, end};
}

// Skips the rest of a line that did not fit the buffer.
void SkipRestOfLine(std::FILE* file) {
  int c = 0;
  while ((c = std::fgetc(file)) != EOF && c != '\n') {
  }
}

}  // namespace

std::size_t GetPageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

void* ReserveAddressSpace(std::size_t size) {
  // mmap only promises page alignment: take one granule more and trim both ends.
  std::size_t span = size + kAllocationGranularity;
  void* mapped = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto first = reinterpret_cast<std::uintptr_t>(mapped);
  std::uintptr_t aligned = (first + kAllocationGranularity - 1) & ~(kAllocationGranularity - 1);
  if (aligned > first) munmap(mapped, aligned - first);
  std::uintptr_t tail = aligned + size;
  std::uintptr_t last = first + span;
  if (last > tail) munmap(reinterpret_cast<void*>(tail), last - tail);
  return reinterpret_cast<void*>(aligned);
}

void ReleaseAddressSpace(void* base, std::size_t size) {
  if (base != nullptr) munmap(base, size);
}

bool CommitPages(void* at, std::size_t size) { return mprotect(at, size, PROT_READ | PROT_WRITE) == 0; }

void DecommitPages(void* at, std::size_t size) {
  madvise(at, size, MADV_DONTNEED);
  mprotect(at, size, PROT_NONE);
}

std::size_t CHeapBlockSize(void* block) { return block != nullptr ? malloc_usable_size(block) : 0; }

bool SummarizeAddressSpace(AddressSpaceSummary& summary) {
  summary = AddressSpaceSummary{};
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return false;
  RegionRun run;
  std::uint64_t previousEnd = 0;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    if (std::strchr(line, '\n') == nullptr) SkipRestOfLine(maps);
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    char permissions[5] = "";
    if (std::sscanf(line, "%" SCNx64 "-%" SCNx64 " %4s", &begin, &end, permissions) != 3) continue;
    if (begin >= kUserSpaceEnd) break;
    Extend(run, RegionState::Free, previousEnd, begin, summary);
    bool accessible = std::strncmp(permissions, "---", 3) != 0;
    Extend(run, accessible ? RegionState::Committed : RegionState::Reserved, begin, end, summary);
    previousEnd = end;
  }
  std::fclose(maps);
  Extend(run, RegionState::Free, previousEnd, kUserSpaceEnd, summary);
  Account(run, summary);
  return true;
}

constinit CEngineHeapLock g_engineHeapLock;

namespace {

bool RegisterMembarrier() {
  return syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}

// A full memory barrier on every running thread of the process. A child forked from a registered
// process is not registered yet.
bool BarrierOnEveryThread() {
  if (syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0) return true;
  return RegisterMembarrier() && syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
}

}  // namespace

void CEngineHeapLock::LockThroughMutex(std::uintptr_t self) {
  int expected = eFree;
  if (!m_mutex.compare_exchange_strong(expected, eTaken, std::memory_order_acquire)) {
    // Marked as waited for before sleeping, so that the holder's release wakes a sleeper.
    while (m_mutex.exchange(eWaitedFor, std::memory_order_acquire) != eFree) {
      syscall(SYS_futex, &m_mutex, FUTEX_WAIT_PRIVATE, eWaitedFor, nullptr, nullptr, 0);
    }
  }
  // Read with the mutex held: a thread becomes the favoured one only while holding it.
  std::uintptr_t favoured = m_favoured.load(std::memory_order_relaxed);
  m_wantedIn = false;
  if (favoured == 0) {
    // The first thread in is favoured from its next entry on, when the system can order the
    // favoured thread's plain stores for the others; otherwise no thread ever is.
    m_favoured.store(RegisterMembarrier() ? self : kNoThread, std::memory_order_relaxed);
  } else if (favoured != self && favoured != kNoThread) {
    m_wantedIn = true;
    m_othersWantIn.store(true, std::memory_order_relaxed);
    if (!BarrierOnEveryThread()) {
      // The favoured thread's stores cannot be ordered, so it may be inside unseen. It was
      // favoured only because membarrier worked then.
      std::fputs("The engine heap's lock cannot order the favoured thread (membarrier failed)\n", stderr);
      std::abort();
    }
    while (m_favouredInside.load(std::memory_order_acquire)) sched_yield();
  }
  Enter(self, false);
}

void CEngineHeapLock::UnlockMutex() {
  if (m_wantedIn) m_othersWantIn.store(false, std::memory_order_release);
  if (m_mutex.exchange(eFree, std::memory_order_release) == eWaitedFor) {
    syscall(SYS_futex, &m_mutex, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
  }
}

}  // namespace Varnoth::Platform
