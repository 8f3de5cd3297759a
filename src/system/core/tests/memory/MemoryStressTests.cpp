/*
 * Runs one fixed random sequence of allocations and releases through the big and the small
 * allocator, which share a region from its two ends. A live block is recorded with the byte value
 * that fills it, so an allocator that writes into a block still held, or hands out overlapping
 * memory, spoils a pattern. Patterns are checked before a release, and at intervals for the whole
 * set together with the structure of both heaps. At the end everything is released and the
 * counters must read zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "memory/MemoryTestSupport.h"

using namespace MemoryTesting;

namespace {

// Both allocators over one region, routed by size as the memory manager routes.
class MemoryStressTest : public testing::Test {
protected:
  struct LiveBlock {
    Byte* address;
    ULong size;
    Byte pattern;
  };

  void SetUp() override {
    big->Init(CMemoryData::eLowPart, region.data);
    small->Init(CMemoryData::eHighPart, region.data);
  }

  Byte* Alloc(ULong size) {
    return size <= CSmallObjectAllocator::kLargestSmallSize ? small->Alloc(size, region.data)
                                                            : big->Alloc(size, region.data);
  }
  void Free(Byte* block) {
    // A release carries no size, so the address picks the allocator. This works because SetUp
    // gives the big allocator the low part and the small one the high part.
    if (region.data.InHighPart(block)) {
      small->Free(block);
    } else {
      big->Free(block, region.data);
    }
  }

  static bool Intact(const LiveBlock& block) {
    // A block of size 0 has an empty range and counts as intact, yet it must still be freed.
    return std::all_of(block.address, block.address + block.size, [&](Byte b) { return b == block.pattern; });
  }

  std::string CheckHeaps() {
    std::string broken = CheckBigHeap(*big, region.data);
    return broken.empty() ? CheckSmallHeap(*small) : broken;
  }

  // Declared before the allocators, so it is destroyed after them.
  RegionFixture region{64 << 20};
  std::unique_ptr<CBigObjectAllocator> big = std::make_unique<CBigObjectAllocator>();
  std::unique_ptr<CSmallObjectAllocator> small = std::make_unique<CSmallObjectAllocator>();
};

TEST_F(MemoryStressTest, RandomBlocksKeepTheirContentsAndTheHeapsTheirShape) {
  constexpr int kOperations = 30000;
  constexpr int kCheckEvery = 500;
  constexpr std::size_t kMostLive = 1500;
  std::mt19937 random(20041215);  // fixed: every run makes the same requests
  std::uniform_int_distribution<ULong> smallSize(0, 512), bigSize(513, 65536), percent(0, 99);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<LiveBlock> live;

  for (int operation = 1; operation <= kOperations; ++operation) {
    // Growth averages a tenth of a block per operation (55 in, 45 out of 100), so the set nears
    // 1500 about halfway through. From there a full set forces a release, and the heaps work on at
    // high occupancy.
    bool allocate = live.empty() || (live.size() < kMostLive && percent(random) < 55);
    if (allocate) {
      ULong size = percent(random) < 70 ? smallSize(random) : bigSize(random);
      LiveBlock block{Alloc(size), size, static_cast<Byte>(byte(random))};
      std::fill(block.address, block.address + size, block.pattern);
      live.push_back(block);
    } else {
      std::size_t index = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(random);
      ASSERT_TRUE(Intact(live[index])) << "operation " << operation;
      Free(live[index].address);
      // The last entry fills the gap, which avoids shifting the rest; the order of live blocks
      // carries no meaning.
      live[index] = live.back();
      live.pop_back();
    }
    if (operation % kCheckEvery == 0) {
      ASSERT_EQ(CheckHeaps(), "") << "operation " << operation;
      ASSERT_TRUE(std::all_of(live.begin(), live.end(), Intact)) << "operation " << operation;
    }
  }
  for (const LiveBlock& block : live) Free(block.address);
  EXPECT_EQ(CheckHeaps(), "");
  EXPECT_EQ(big->GetLiveBlocks(), 0u);
  EXPECT_EQ(big->GetCurrentBytes(), 0u);
  EXPECT_EQ(small->GetStatistics().liveBlocks, 0u);
}

}  // namespace
