#pragma once
// Address space for the engine heap: reserved without access, committed and given back page by
// page, and the one lock that guards the heap. Nothing here allocates.
#include <atomic>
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
// constant-initialised, so that it works before any constructor has run; never destroyed.
//
// The system allocates from one thread, so the lock favours the first thread that takes it: that
// thread enters and leaves with plain stores, without an atomic instruction, which would wait for
// every store before it (the fill bytes of each block) to drain. Any other thread takes a mutex,
// says that it wants in, and makes every running thread pass a full memory barrier (membarrier)
// before it looks whether the favoured thread is inside: either the favoured thread then sees the
// wish and steps back to the mutex, or the other thread sees it inside and waits for it to leave.
class CEngineHeapLock {
public:
  constexpr CEngineHeapLock() = default;
  CEngineHeapLock(const CEngineHeapLock&) = delete;
  CEngineHeapLock& operator=(const CEngineHeapLock&) = delete;

  [[gnu::always_inline]] void Lock() {
    std::uintptr_t self = ThisThread();
    // Only this thread ever stores its own token, so reading it back means it holds the lock.
    if (m_owner.load(std::memory_order_relaxed) == self) {
      ++m_depth;
      return;
    }
    if (m_favoured.load(std::memory_order_relaxed) == self) {
      m_favouredInside.store(true, std::memory_order_relaxed);
      // Only the compiler needs holding back here: the other threads' membarrier orders the rest.
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (!m_othersWantIn.load(std::memory_order_acquire)) [[likely]] {
        Enter(self, true);
        return;
      }
      m_favouredInside.store(false, std::memory_order_release);
    }
    LockThroughMutex(self);
  }

  // The favoured thread's entry when it does not hold the lock already and no other thread wants
  // it: a section that makes no call and cannot fail needs no owner nor count. False, with nothing
  // changed, otherwise; the caller then takes the lock with Lock.
  [[gnu::always_inline]] bool TryLockQuickly() {
    std::uintptr_t self = ThisThread();
    if (m_favoured.load(std::memory_order_relaxed) != self || m_owner.load(std::memory_order_relaxed) == self) {
      return false;
    }
    m_favouredInside.store(true, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // as in Lock
    if (m_othersWantIn.load(std::memory_order_acquire)) [[unlikely]] {
      m_favouredInside.store(false, std::memory_order_release);
      return false;
    }
    return true;
  }
  [[gnu::always_inline]] void UnlockQuickly() { m_favouredInside.store(false, std::memory_order_release); }

  [[gnu::always_inline]] void Unlock() {
    if (--m_depth != 0) return;
    m_owner.store(0, std::memory_order_relaxed);
    if (m_enteredFavoured) [[likely]] {
      m_favouredInside.store(false, std::memory_order_release);
      return;
    }
    UnlockMutex();
  }

private:
  enum MutexState : int { eFree = 0, eTaken = 1, eWaitedFor = 2 };
  // The favoured thread when none can be: no thread's token.
  static constexpr std::uintptr_t kNoThread = 1;
  [[gnu::always_inline]] static std::uintptr_t ThisThread() {
    return reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer());
  }
  [[gnu::always_inline]] void Enter(std::uintptr_t self, bool favoured) {
    m_owner.store(self, std::memory_order_relaxed);
    m_depth = 1;
    m_enteredFavoured = favoured;
  }
  void LockThroughMutex(std::uintptr_t self);
  void UnlockMutex();

  std::atomic<std::uintptr_t> m_owner{0};
  unsigned m_depth = 0;
  bool m_enteredFavoured = false;
  std::atomic<std::uintptr_t> m_favoured{0};
  std::atomic<bool> m_favouredInside{false};
  std::atomic<bool> m_othersWantIn{false};
  bool m_wantedIn = false;  // the holder through the mutex set m_othersWantIn
  std::atomic<int> m_mutex{eFree};
};

extern CEngineHeapLock g_engineHeapLock;

[[gnu::always_inline]] inline void LockEngineHeap() { g_engineHeapLock.Lock(); }
[[gnu::always_inline]] inline void UnlockEngineHeap() { g_engineHeapLock.Unlock(); }
[[gnu::always_inline]] inline bool TryLockEngineHeapQuickly() { return g_engineHeapLock.TryLockQuickly(); }
[[gnu::always_inline]] inline void UnlockEngineHeapQuickly() { g_engineHeapLock.UnlockQuickly(); }

class CEngineHeapGuard {
public:
  [[gnu::always_inline]] CEngineHeapGuard() { LockEngineHeap(); }
  [[gnu::always_inline]] ~CEngineHeapGuard() { UnlockEngineHeap(); }
  CEngineHeapGuard(const CEngineHeapGuard&) = delete;
  CEngineHeapGuard& operator=(const CEngineHeapGuard&) = delete;
};

}  // namespace Varnoth::Platform
