/*
 * Tests the small-object allocator on a region of its own, without the kernel. Requests are
 * rounded up to a size class, a class carves pages into equal blocks, and pages come from and
 * return to a pool shared by the classes. The tests follow that path: class choice, fill patterns,
 * page capacity, the movement of pages, then statistics and cycle sampling. Errors are provoked in
 * child processes, so the heap of the parent stays usable for the next case. Many expected numbers
 * depend on a page of 8192 bytes whose last byte holds the index of its class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "memory/MemoryTestSupport.h"

using namespace MemoryTesting;
using Varnoth::Long;

namespace {

constexpr ULong kPage = CSmallObjectAllocator::kSmallPageSize;

class SmallObjectAllocatorTest : public testing::Test {
protected:
  void SetUp() override { heap->Init(CMemoryData::eHighPart, region.data); }

  Byte* Alloc(ULong size) { return heap->Alloc(size, region.data); }
  // Finds the class as stored in the page itself: the last byte of the block's page is the class
  // index. The block must lie in a page that a class has taken, since a pool page's tag says
  // nothing reliable.
  ULong ClassSizeOf(const Byte* block) {
    return heap->GetSizeClass(CSmallObjectAllocator::PageOf(block)[kPage - 1]).GetSize();
  }

  RegionFixture region{64 << 20};
  std::unique_ptr<CSmallObjectAllocator> heap = std::make_unique<CSmallObjectAllocator>();
};

TEST_F(SmallObjectAllocatorTest, RequestsTakeTheirSizeClassInTheHighPart) {
  struct Case {
    ULong request;
    ULong classSize;
  };
  // Up to 4 bytes use the class of 4, larger requests the next multiple of 8: 5 gives 8, 9 gives
  // 16, 100 gives 104 and 505 gives 512. A request for 0 still gets a real block.
  const Case cases[] = {{0, 4}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {24, 24}, {100, 104}, {505, 512}, {512, 512}};
  for (const Case& c : cases) {
    Byte* block = Alloc(c.request);
    EXPECT_EQ(ClassSizeOf(block), c.classSize) << c.request;
    EXPECT_TRUE(region.data.InHighPart(block)) << c.request;
    EXPECT_EQ(AddressOf(block) % (c.classSize == 4 ? 4 : 8), 0u) << c.request;
  }
  EXPECT_EQ(CheckSmallHeap(*heap), "");
}

TEST_F(SmallObjectAllocatorTest, BlocksAreFilledWhenHandedOutAndWhenReleased) {
  Byte* block = Alloc(24);
  EXPECT_EQ(std::vector<Byte>(block, block + 24), std::vector<Byte>(24, 0xBA));
  block[0] = 1;
  block[23] = 2;
  heap->Free(block);
  // The comparison starts at byte 4 because the first four bytes of a free block hold the index of
  // the next free one. That leaves 20 of the 24 bytes with the release pattern.
  EXPECT_EQ(std::vector<Byte>(block + 4, block + 24), std::vector<Byte>(20, 0xB6));
  // A request for 17 bytes falls in the class of 24 as well, so it can reuse the block.
  EXPECT_EQ(Alloc(17), block);  // the freed block is the first handed out again
}

bool AllBytesAre(const Byte* from, const Byte* to, Byte value) {
  return std::all_of(from, to, [value](Byte b) { return b == value; });
}

// Every class, every block of a whole page: the fill covers the block exactly, never a byte of
// its neighbours, of the page's spare bytes or of its class tag.
TEST_F(SmallObjectAllocatorTest, EveryClassFillsExactlyItsBlocksOnEachHandOutAndRelease) {
  constexpr Byte kUsed = 0x11;
  for (ULong classIndex = 0; classIndex < CSmallObjectAllocator::kClassCount; ++classIndex) {
    const auto& sizeClass = heap->GetSizeClass(classIndex);
    ULong size = sizeClass.GetSize();
    ULong perPage = sizeClass.GetBlocksPerPage();
    std::vector<Byte*> blocks;
    for (ULong k = 0; k < perPage; ++k) {
      Byte* block = Alloc(size);
      ASSERT_TRUE(AllBytesAre(block, block + size, 0xBA)) << "size " << size << " block " << k;
      // A third value, unlike both fill patterns, marks bytes owned by the test, so a stray fill
      // from either side is visible.
      std::memset(block, kUsed, size);
      blocks.push_back(block);
    }
    Byte* page = CSmallObjectAllocator::PageOf(blocks.front());
    // A new page hands out its blocks in ascending order, so the last one starts at (perPage - 1)
    // * size. A class that had begun a second page would fail here.
    ASSERT_EQ(blocks.back(), page + (perPage - 1) * size) << size;
    // Releasing every other block leaves a live block before each released one, and the even
    // blocks keep the page from becoming empty. A fill that runs over its block then damages a
    // neighbour that is checked below.
    for (ULong k = 1; k < perPage; k += 2) heap->Free(blocks[k]);
    for (ULong k = 0; k < perPage; ++k) {
      Byte* block = blocks[k];
      bool released = k % 2 == 1;
      EXPECT_TRUE(released ? AllBytesAre(block + 4, block + size, 0xB6) : AllBytesAre(block, block + size, kUsed))
          << "size " << size << " block " << k;
    }
    // The spare bytes lie between the last block and the tag. For size 24 they run from 340 * 24 =
    // 8160 up to, but not including, 8191.
    EXPECT_TRUE(AllBytesAre(page + perPage * size, page + kPage - 1, 0xB6)) << size;
    EXPECT_EQ(page[kPage - 1], classIndex);
    for (ULong k = 1; k < perPage; k += 2) {
      Byte* block = Alloc(size);
      // Freed blocks of a page in use are handed out before another page is opened.
      ASSERT_EQ(CSmallObjectAllocator::PageOf(block), page) << size;
      EXPECT_TRUE(AllBytesAre(block, block + size, 0xBA)) << "size " << size;
    }
    for (ULong k = 0; k < perPage; k += 2) {
      EXPECT_TRUE(AllBytesAre(blocks[k], blocks[k] + size, kUsed)) << "size " << size << " block " << k;
    }
    EXPECT_EQ(page[kPage - 1], classIndex);
  }
  EXPECT_EQ(CheckSmallHeap(*heap), "");
}

// A page holds kPage / size - 1 blocks: 8192 / 4 - 1 = 2047, 8192 / 512 - 1 = 15, and 8192 / 24
// rounded down to 341, less one, is 340. Class 0 has size 4, and the others used here have size
// index * 8, so 64 means 512 and 3 means 24.
TEST_F(SmallObjectAllocatorTest, APageHoldsOneBlockFewerThanFitsAndTheNextOneOpensAPage) {
  const auto& fours = heap->GetSizeClass(0);
  std::vector<Byte*> blocks;
  for (int i = 0; i < 2047; ++i) blocks.push_back(Alloc(4));
  EXPECT_EQ(fours.GetPagesInUse(), 1u);
  Byte* first = CSmallObjectAllocator::PageOf(blocks.front());
  EXPECT_EQ(CSmallObjectAllocator::PageOf(blocks.back()), first);
  Byte* next = Alloc(4);
  EXPECT_EQ(fours.GetPagesInUse(), 2u);
  EXPECT_NE(CSmallObjectAllocator::PageOf(next), first);
  EXPECT_EQ(heap->GetSizeClass(64).GetBlocksPerPage(), 15u);
  EXPECT_EQ(heap->GetSizeClass(3).GetBlocksPerPage(), 340u);
}

TEST_F(SmallObjectAllocatorTest, AClassKeepsOneEmptyPageAndGivesFurtherOnesToThePool) {
  std::vector<Byte*> blocks;
  for (int i = 0; i < 30; ++i) blocks.push_back(Alloc(512));  // two full pages
  const auto& sizeClass = heap->GetSizeClass(64);
  ASSERT_EQ(sizeClass.GetPagesInUse(), 2u);
  ULong pool = heap->GetFreePoolPages();
  // Blocks 15 to 29 fill the second page. Emptying it moves nothing to the pool, as it is the
  // first empty page of its class; emptying the other page afterwards makes two, and one is given
  // back.
  for (int i = 15; i < 30; ++i) heap->Free(blocks[i]);
  EXPECT_EQ(sizeClass.GetPagesInUse(), 2u);  // the only empty page stays
  EXPECT_EQ(heap->GetFreePoolPages(), pool);
  for (int i = 0; i < 15; ++i) heap->Free(blocks[i]);
  EXPECT_EQ(sizeClass.GetPagesInUse(), 1u);
  EXPECT_EQ(heap->GetFreePoolPages(), pool + 1);
  EXPECT_EQ(CheckSmallHeap(*heap), "");
}

// Four pool pages of 8192 bytes make the initial 32768 committed bytes. Three classes take one
// page each and leave 1. The fourth takes the last, and the refill comes within that same request:
// two more pages, 16384 bytes, giving 49152. The high part grows downwards, so its bottom moves by
// the same amount.
TEST_F(SmallObjectAllocatorTest, ThePoolIsRefilledAsSoonAsItsFirstChunkIsUsedUp) {
  ASSERT_EQ(region.data.GetPageSize(), 4096u);
  EXPECT_EQ(heap->GetFreePoolPages(), 4u);
  EXPECT_EQ(region.data.GetCommittedSize(), 32768u);
  for (ULong size : {8u, 16u, 24u}) Alloc(size);
  EXPECT_EQ(heap->GetFreePoolPages(), 1u);
  EXPECT_EQ(region.data.GetCommittedSize(), 32768u);
  Alloc(32);
  EXPECT_EQ(heap->GetFreePoolPages(), 2u);
  EXPECT_EQ(region.data.GetCommittedSize(), 49152u);
  EXPECT_EQ(region.data.GetHighBottom(), region.data.GetHighEnd() - 49152);
}

TEST_F(SmallObjectAllocatorTest, StatisticsCountClassSizesAndTheWasteOfEachPageTaken) {
  Byte* block = Alloc(20);
  Alloc(1);
  CSmallObjectAllocator::Statistics statistics = heap->GetStatistics();
  EXPECT_EQ(statistics.bytesRequested, 21u);
  EXPECT_EQ(statistics.bytesInUse, 24u + 4u);
  // The bytes a page cannot use are charged when it is taken: 8192 - 8160 = 32 for the class of 24
  // and 8192 - 8188 = 4 for the class of 4. The total is 24 + 32 + 4 + 4 = 64.
  EXPECT_EQ(statistics.bytesHandedOut, 24u + (kPage - 340 * 24) + 4u + (kPage - 2047 * 4));
  EXPECT_EQ(statistics.liveBlocks, 2u);
  heap->Free(block);
  statistics = heap->GetStatistics();
  EXPECT_EQ(statistics.liveBlocks, 1u);
  // The peak keeps the 24 + 4 bytes reached before the release.
  EXPECT_EQ(statistics.peakBytes, 28u);
  EXPECT_EQ(statistics.releaseCount, 1u);
}

// Operator new's blocks: past 8 bytes from a class of a multiple of 16, so 16-byte aligned, and
// counted as requested with the bytes the caller asked for, in use with their class size.
TEST_F(SmallObjectAllocatorTest, AlignedRequestsTakeAClassOfSixteensAndAreCountedAsAsked) {
  struct Case {
    ULong request;
    ULong classSize;
  };
  // Above 8 bytes the request goes to the next multiple of 16, so 17 and 24 both take 32, and 100
  // takes 112 where a plain request would take 104. Up to 8 bytes the ordinary classes of 4 and 8
  // serve.
  const Case cases[] = {{0, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}, {24, 32}, {100, 112}, {497, 512}, {512, 512}};
  ULong requested = 0, inUse = 0;
  for (const Case& c : cases) {
    Byte* block = heap->AllocAligned(c.request, region.data);
    EXPECT_EQ(ClassSizeOf(block), c.classSize) << c.request;
    EXPECT_EQ(AddressOf(block) % (c.request > 8 ? 16 : c.classSize), 0u) << c.request;
    requested += c.request;
    inUse += c.classSize;
  }
  CSmallObjectAllocator::Statistics statistics = heap->GetStatistics();
  EXPECT_EQ(statistics.bytesRequested, requested);
  EXPECT_EQ(statistics.bytesInUse, inUse);
  EXPECT_EQ(CheckSmallHeap(*heap), "");
}

// A page whose block 0 is handed out and whose other blocks are free, as a new page is.
std::vector<Byte> NewPageWithFirstBlockTaken(ULong size, ULong classIndex) {
  std::vector<Byte> page(kPage, 0xB6);
  std::fill(page.begin(), page.begin() + size, 0xBA);
  // Each free block links to the block after it. The last one links to an index just past the
  // blocks, for size 512 block 14 to 15; the page's free count ends the list before that link is
  // followed.
  for (ULong k = 1; k < kPage / size - 1; ++k) {
    Long link = static_cast<Long>(k + 1);
    std::memcpy(&page[k * size], &link, sizeof link);
  }
  page[kPage - 1] = static_cast<Byte>(classIndex);
  return page;
}

TEST(SmallObjectPoolTest, APageBackFromThePoolIsLaidOutAsNewForTheClassThatTakesIt) {
  // The class that gave the page back takes it again; or another class does.
  for (ULong size : {512u, 24u}) {
    RegionFixture region{16 << 20};
    auto heap = std::make_unique<CSmallObjectAllocator>();
    heap->Init(CMemoryData::eHighPart, region.data);
    std::vector<Byte*> blocks;
    for (int i = 0; i < 30; ++i) blocks.push_back(heap->Alloc(512, region.data));  // two full pages
    // Dirties both pages, so anything left over from their former use would differ from the
    // expected image.
    for (Byte* block : blocks) std::memset(block, 0x11, 512);
    for (Byte* block : blocks) heap->Free(block);  // one page stays in the class, one goes back
    if (size == 512) {
      // Fills the kept page with its 15 blocks, so that the next request for 512 has to take a
      // page from the pool. Size 24 has no page yet and goes to the pool at once.
      for (int i = 0; i < 15; ++i) heap->Alloc(512, region.data);  // the page the class kept
    }
    Byte* first = heap->Alloc(size, region.data);
    Byte* page = CSmallObjectAllocator::PageOf(first);
    ASSERT_EQ(first, page) << size;
    std::vector<Byte> expected = NewPageWithFirstBlockTaken(size, CSmallObjectAllocator::ClassOf(size));
    // Compares the whole page, including links, spare bytes and tag, since the class taking it may
    // divide it differently from the one before.
    EXPECT_TRUE(std::vector<Byte>(page, page + kPage) == expected) << size;
    EXPECT_EQ(CheckSmallHeap(*heap), "") << size;
  }
}

TEST_F(SmallObjectAllocatorTest, OneOperationInEachSamplePeriodIsTimedAndCountedForAllOfThem) {
  using Varnoth::Core::CMemoryManager;
  // The period is shared by the whole process, so the old value is put back at the end. The checks
  // in between are EXPECTs, which do not leave the test early and skip that.
  ULong period = CMemoryManager::GetCycleSamplePeriod();
  CMemoryManager::SetCycleSamplePeriod(8);
  std::vector<Byte*> blocks{Alloc(24)};  // the first operation of each kind is timed
  ULong afterFirst = heap->GetStatistics().allocationCycles;
  EXPECT_GT(afterFirst, 0u);
  // One timed operation stands for the 8 of its period, so its cycles are added eightfold and the
  // total stays a multiple of 8.
  EXPECT_EQ(afterFirst % 8, 0u);
  // Operations 2 to 8 finish the period untimed and leave the total alone; the ninth starts a new
  // period and is timed.
  for (int i = 0; i < 7; ++i) blocks.push_back(Alloc(24));
  EXPECT_EQ(heap->GetStatistics().allocationCycles, afterFirst);
  blocks.push_back(Alloc(24));
  EXPECT_GT(heap->GetStatistics().allocationCycles, afterFirst);
  for (Byte* block : blocks) heap->Free(block);
  EXPECT_GT(heap->GetStatistics().releaseCycles, 0u);
  EXPECT_EQ(heap->GetStatistics().releaseCycles % 8, 0u);

  // Every operation timed, once the period running has ended.
  CMemoryManager::SetCycleSamplePeriod(1);
  // A changed period takes effect when the current one is over, so eight pairs use up whatever
  // remains of the old period of 8 for both kinds of operation.
  for (int i = 0; i < 8; ++i) heap->Free(Alloc(24));
  for (int i = 0; i < 3; ++i) {
    ULong before = heap->GetStatistics().allocationCycles;
    heap->Free(Alloc(24));
    EXPECT_NE(heap->GetStatistics().allocationCycles, before) << i;
  }
  CMemoryManager::SetCycleSamplePeriod(period);
}

using SmallObjectAllocatorDeathTest = SmallObjectAllocatorTest;

// Each bad address fails in its own way: 8 bytes into a block is no multiple of 24, index 340 is
// one past the last block, and the pool page belongs to no class whatever its tag says. The child
// turns the raised error into exit code 3 and its text.
TEST_F(SmallObjectAllocatorDeathTest, ReleasingWhatWasNeverHandedOutIsFatal) {
  Byte* block = Alloc(24);
  Byte* other = Alloc(24);
  Byte* poolPage = CSmallObjectAllocator::PageOf(block) + kPage;  // the pool's next page, in no class yet
  struct Case {
    const char* what;
    Byte* address;
    Byte poolPageTag;
  };
  Byte* pastTheBlocks = CSmallObjectAllocator::PageOf(block) + 340 * 24;  // 340 blocks of 24 bytes fit
  const Case cases[] = {{"inside a block", other + 8, 0},
                        {"past the page's last block", pastTheBlocks, 0},
                        {"a pool page", poolPage, 0},
                        {"no class", poolPage, 200}};
  for (const Case& c : cases) {
    // Written before the child starts, so the child sees this tag when it looks up the class.
    poolPage[kPage - 1] = c.poolPageTag;
    EXPECT_EXIT(ExitWithRaisedError([&] { heap->Free(c.address); }), testing::ExitedWithCode(3),
                "Trying to free invalid address " + HexAddress(c.address))
        << c.what;
  }
}

// Twelve children cover three sizes, both end blocks and both states of the page. Where the other
// blocks go first, the first release of the chosen one empties the page, which the class keeps, so
// the second release meets a page without live blocks. The releases happen in the child, and the
// parent's page is still full for the next case.
TEST_F(SmallObjectAllocatorDeathTest, ASecondReleaseIsFatalWhetherOrNotItsPageHoldsOtherBlocks) {
  // The first and the last block of a full page, so that both ends of the page's records count.
  for (ULong size : {4u, 24u, 512u}) {
    std::vector<Byte*> page;
    for (ULong i = 0; i < kPage / size - 1; ++i) page.push_back(Alloc(size));
    ASSERT_EQ(CSmallObjectAllocator::PageOf(page.front()), CSmallObjectAllocator::PageOf(page.back())) << size;
    for (Byte* twice : {page.front(), page.back()}) {
      for (bool othersLive : {true, false}) {
        EXPECT_EXIT(ExitWithRaisedError([&] {
                      if (!othersLive) {
                        for (Byte* other : page) {
                          if (other != twice) heap->Free(other);
                        }
                      }
                      heap->Free(twice);
                      heap->Free(twice);
                    }),
                    testing::ExitedWithCode(3), "Trying to free invalid address " + HexAddress(twice))
            << size << (othersLive ? " beside live blocks" : " as the page's last block");
      }
    }
  }
}

// 5000 pages of 15 blocks hold 75000 blocks of 512 bytes. They need 5000 * 8192 = 40960000 bytes,
// which fits in the 64 MiB region, so the page limit is met before the region runs out. The line
// printed beforehand proves that the first 75000 requests succeeded and the next one failed.
TEST_F(SmallObjectAllocatorDeathTest, AClassHoldsAtMost5000Pages) {
  EXPECT_EXIT(ExitWithRaisedError([&] {
                for (int i = 0; i < 75000; ++i) Alloc(512);
                std::fprintf(stderr, "75000 blocks live\n");
                Alloc(512);
              }),
              testing::ExitedWithCode(3), "75000 blocks live\nFixed Allocator with size=512 is full");
}

}  // namespace
