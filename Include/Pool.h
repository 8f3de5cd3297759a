#pragma once
// Fixed-size items handed out from blocks taken once from the engine heap, so that containers with
// many small nodes do not go to the heap for each one. A full pool chains a further pool of the
// same geometry; chained pools that fall empty again give their memory back.
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "BaseObject.h"
#include "ErrorHandler.h"
#include "MemoryManager.h"

namespace Varnoth {

template <ULong ItemSize, ULong ItemsPerBlock>
class CPool : public CBaseObject {
public:
  static_assert(ItemSize >= 4, "a free item holds a 32-bit link");
  static_assert(ItemsPerBlock > 0);

  CPool() { TakeBlock(); }
  explicit CPool(CPool* creator) : m_creator(creator) { TakeBlock(); }
  CPool(const CPool&) = delete;
  CPool& operator=(const CPool&) = delete;
  ~CPool() override {
    delete m_next;
    VarnothDelete(m_block);
  }

  const char* GetName() override { return "CPool"; }

  // One item from the first pool of the chain that has room; null when the chain cannot grow.
  void* Alloc() {
    for (CPool* pool = this;; pool = pool->m_next) {
      if (void* item = pool->TakeItem()) return item;
      if (pool->m_next != nullptr) continue;
      if (!pool->m_growable) return nullptr;
      pool->m_next = new (std::nothrow) CPool(pool);
      if (pool->m_next != nullptr && pool->m_next->m_block == nullptr) {
        delete pool->m_next;
        pool->m_next = nullptr;
      }
      if (pool->m_next == nullptr) return nullptr;
    }
  }

  void Free(void* item) {
    if (item == nullptr) return;
    CPool* owner = FindOwner(item);
    if (owner == nullptr) {
      Raise(Format("Error while trying to free 0x%016llX",
                                         static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(item))));
    }
    owner->PutItem(static_cast<Byte*>(item));
    owner->GiveBackEmptyPools(this);
  }

  bool IsOwner(void* item) { return item != nullptr && FindOwner(item) != nullptr; }

  CPool* GetNext() const { return m_next; }
  ULong GetItemsInUse() const { return m_itemsInUse; }

private:
  void TakeBlock() {
    m_block = static_cast<Byte*>(VarnothNew(ItemsPerBlock * ItemSize));
    m_bump = m_block;
    m_blockEnd = m_block != nullptr ? m_block + ItemsPerBlock * ItemSize : nullptr;
  }

  // Freed items first, the most recent one first, each cleared; then never-used ones as they are.
  void* TakeItem() {
    if (m_freeHead != -1) {
      Byte* item = m_block + static_cast<std::size_t>(m_freeHead) * ItemSize;
      std::memcpy(&m_freeHead, item, sizeof m_freeHead);
      ++m_itemsInUse;
      std::memset(item, 0, ItemSize);
      return item;
    }
    if (m_bump >= m_blockEnd) return nullptr;
    Byte* item = m_bump;
    m_bump += ItemSize;
    ++m_itemsInUse;
    return item;
  }

  void PutItem(Byte* item) {
    std::memcpy(item, &m_freeHead, sizeof m_freeHead);
    m_freeHead = static_cast<Long>((item - m_block) / ItemSize);
    --m_itemsInUse;
  }

  CPool* FindOwner(void* item) {
    auto* address = static_cast<Byte*>(item);
    for (CPool* pool = this; pool != nullptr; pool = pool->m_next) {
      if (pool->m_block <= address && address < pool->m_blockEnd) return pool;
    }
    return nullptr;
  }

  // From this pool back towards `first`: the last pool of the chain goes when it is empty, and
  // its creator may then follow. The first pool of a chain stays.
  void GiveBackEmptyPools(CPool* first) {
    for (CPool* pool = this; pool != first && pool->m_creator != nullptr;) {
      if (pool->m_next != nullptr || pool->m_itemsInUse != 0) return;
      CPool* creator = pool->m_creator;
      creator->m_next = nullptr;
      delete pool;
      pool = creator;
    }
  }

  CPool* m_creator = nullptr;
  CPool* m_next = nullptr;
  ULong m_itemsInUse = 0;
  Byte* m_bump = nullptr;
  Byte* m_blockEnd = nullptr;
  Long m_freeHead = -1;
  bool m_growable = true;
  Byte* m_block = nullptr;
};

namespace Core {

// A standard-library allocator over a pool of N items of T. Copies and rebinds make pools of their
// own, so two copies never compare equal; moves and swaps carry the pool along with the nodes.
// Single items come from the pool; arrays go to the engine heap.
template <class T, ULong N>
class CPoolAllocator {
public:
  static_assert(alignof(T) <= 8, "pool items are 8-byte aligned at most");
  using value_type = T;
  using Pool = CPool<(sizeof(T) < 4 ? 4 : static_cast<ULong>(sizeof(T))), N>;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  template <class U>
  struct rebind {
    using other = CPoolAllocator<U, N>;
  };

  CPoolAllocator() : m_pool(new Pool) {}
  CPoolAllocator(const CPoolAllocator&) : m_pool(new Pool) {}
  template <class U>
  CPoolAllocator(const CPoolAllocator<U, N>&) : m_pool(new Pool) {}  // NOLINT: rebinding is implicit
  CPoolAllocator(CPoolAllocator&& other) noexcept : m_pool(std::exchange(other.m_pool, nullptr)) {}
  CPoolAllocator& operator=(const CPoolAllocator&) = delete;
  CPoolAllocator& operator=(CPoolAllocator&& other) noexcept {
    if (this != &other) {
      delete m_pool;
      m_pool = std::exchange(other.m_pool, nullptr);
    }
    return *this;
  }
  ~CPoolAllocator() { delete m_pool; }

  T* allocate(std::size_t n) {
    void* memory = n == 1 ? GetPool().Alloc() : AllocateArray(n);
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }

  void deallocate(T* p, std::size_t) {
    if (p == nullptr) return;
    if (m_pool != nullptr && m_pool->IsOwner(p)) {
      m_pool->Free(p);
    } else {
      VarnothDelete(p);
    }
  }

  template <class U, class... Arguments>
  void construct(U* p, Arguments&&... arguments) {
    ::new (static_cast<void*>(p)) U(std::forward<Arguments>(arguments)...);
  }

  template <class U>
  void destroy(U* p) {
    p->~U();
  }

  bool operator==(const CPoolAllocator& other) const { return m_pool == other.m_pool; }

  // The pool, made again for an allocator whose pool moved away.
  Pool& GetPool() {
    if (m_pool == nullptr) m_pool = new Pool;
    return *m_pool;
  }

private:
  static void* AllocateArray(std::size_t n) {
    if (n > UINT32_MAX / sizeof(T)) return nullptr;
    return VarnothNew(static_cast<ULong>(n * sizeof(T)));
  }

  Pool* m_pool;
};

}  // namespace Core
}  // namespace Varnoth
