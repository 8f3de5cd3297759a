/*
 * Tests a pool of fixed-size items and the standard allocator built on it, with the kernel started
 * before each test and shut down after it. The direct tests take and return items to see when a
 * pool chains another, which item is reused and how foreign addresses are refused. The container
 * tests put a vector and lists on the allocator and compare the memory manager's live block count
 * before and after, so a node or array that is not given back shows as a difference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "memory/MemoryTestSupport.h"
#include "Pool.h"

using namespace Varnoth;
using Varnoth::Core::CPoolAllocator;
using MemoryTesting::HexAddress;

namespace {

using Pool = CPool<64, 16>;

class PoolTest : public testing::Test {
protected:
  // Pools are locals of the test bodies, so they are gone before TearDown shuts the kernel down.
  void SetUp() override { Core::CKernel::GetInstance().Init(); }
  void TearDown() override { Core::CKernel::GetInstance().Shutdown(); }

  std::vector<void*> Take(Pool& pool, int count) {
    std::vector<void*> items;
    for (int i = 0; i < count; ++i) items.push_back(pool.Alloc());
    return items;
  }
  // Needs an initialized kernel, and counts every block of the memory manager, not just those of
  // pools. Callers therefore compare two readings instead of expecting a fixed number.
  ULong LiveBlocks() { return Core::CKernel::GetInstance().GetMemoryManager()->GetMemoryStatus().uiAllocsCurrent; }
};

// With 16 items of 64 bytes a pool, the 16th allocation still leaves no successor and the 17th
// creates one. Returning the two items of the second pool empties it, and it is unlinked while the
// first is still full.
TEST_F(PoolTest, AFullPoolChainsAnotherWhichGoesAgainWhenEmpty) {
  Pool pool;
  std::vector<void*> first = Take(pool, 16);
  EXPECT_EQ(pool.GetNext(), nullptr);
  for (std::size_t i = 1; i < first.size(); ++i) {
    EXPECT_EQ(static_cast<Byte*>(first[i]) - static_cast<Byte*>(first[i - 1]), 64);
  }
  std::vector<void*> second = Take(pool, 2);
  ASSERT_NE(pool.GetNext(), nullptr);
  EXPECT_TRUE(pool.GetNext()->IsOwner(second[0]));
  EXPECT_TRUE(pool.IsOwner(second[1]));  // the chain owns it
  for (void* item : second) pool.Free(item);
  EXPECT_EQ(pool.GetNext(), nullptr);
  for (void* item : first) pool.Free(item);
  EXPECT_EQ(pool.GetItemsInUse(), 0u);
  EXPECT_TRUE(pool.IsOwner(pool.Alloc()));  // the first pool stays
}

TEST_F(PoolTest, AFreedItemIsHandedOutAgainFirstAndCleared) {
  Pool pool;
  std::vector<void*> items = Take(pool, 3);
  // The pattern makes the later zero check meaningful: without it, an item that was zero from the
  // start would pass even if reuse cleared nothing.
  std::memset(items[1], 0x5A, 64);
  pool.Free(items[1]);
  void* again = pool.Alloc();
  EXPECT_EQ(again, items[1]);
  EXPECT_EQ(std::vector<Byte>(static_cast<Byte*>(again), static_cast<Byte*>(again) + 64), std::vector<Byte>(64, 0));
}

// Freeing null does nothing, while freeing an address outside the chain raises an error that names
// it. The count of 1 afterwards shows that neither call disturbed the item still in use.
TEST_F(PoolTest, NullAndForeignAddresses) {
  Pool pool;
  void* item = pool.Alloc();
  pool.Free(nullptr);
  EXPECT_FALSE(pool.IsOwner(nullptr));
  int outside = 0;
  EXPECT_FALSE(pool.IsOwner(&outside));
  try {
    pool.Free(&outside);
    ADD_FAILURE() << "no error";
  } catch (const Core::CException& e) {
    EXPECT_EQ(std::string(e.GetDescription()), "Error while trying to free " + HexAddress(&outside));
  }
  EXPECT_EQ(pool.GetItemsInUse(), 1u);
  pool.Free(item);
}

// A copied allocator does not share its source's items, hence the two compare unequal. An item has
// to go back to the allocator that gave it, as the last line does.
TEST_F(PoolTest, AllocatorCopiesHaveTheirOwnPools) {
  CPoolAllocator<std::int64_t, 16> original;
  CPoolAllocator<std::int64_t, 16> copy(original);
  std::int64_t* item = original.allocate(1);
  EXPECT_TRUE(original.GetPool().IsOwner(item));
  EXPECT_FALSE(copy.GetPool().IsOwner(item));
  EXPECT_FALSE(original == copy);
  original.deallocate(item, 1);
}

TEST_F(PoolTest, ArraysGoToTheHeapWithRoomForEveryItem) {
  ULong before = LiveBlocks();
  {
    std::vector<std::int64_t, CPoolAllocator<std::int64_t, 16>> numbers;
    for (std::int64_t i = 0; i < 5000; ++i) numbers.push_back(i * 3);
    for (std::int64_t i = 0; i < 5000; ++i) ASSERT_EQ(numbers[i], i * 3);
  }
  EXPECT_EQ(LiveBlocks(), before);
}

using Names = std::list<std::string, CPoolAllocator<std::string, 16>>;

TEST_F(PoolTest, ListsKeepTheirNodesThroughEraseMoveSwapAndCopy) {
  ULong before = LiveBlocks();
  {
    Names names;
    for (int i = 0; i < 100; ++i) names.push_back("name " + std::to_string(i));
    // The number starts after the five characters of "name ". Multiples of 3 from 0 to 99 are 34
    // names, so 66 stay and "name 1" becomes the first. Erase returns the following iterator,
    // which keeps the loop valid.
    for (auto it = names.begin(); it != names.end();) it = (std::stoi(it->substr(5)) % 3 == 0) ? names.erase(it) : ++it;
    EXPECT_EQ(names.size(), 66u);
    Names moved(std::move(names));
    Names other;
    other.push_back("other");
    // Since allocators with separate pools compare unequal, nodes that change lists must still be
    // freed into the pool they came from. The swap, the move assignment and the destruction at the
    // end of the scope all put that to the test.
    other.swap(moved);
    EXPECT_EQ(other.size(), 66u);
    EXPECT_EQ(other.front(), "name 1");
    Names assigned;
    assigned.push_back("gone");
    assigned = std::move(other);
    Names copied(assigned);
    copied.pop_front();
    assigned.push_back("name 100");
    EXPECT_EQ(copied.size(), 65u);
    EXPECT_EQ(assigned.back(), "name 100");
    EXPECT_EQ(moved.front(), "other");
    names.push_back("again");  // a moved-from list still works
    EXPECT_EQ(names.size(), 1u);
  }
  EXPECT_EQ(LiveBlocks(), before);
}

}  // namespace
