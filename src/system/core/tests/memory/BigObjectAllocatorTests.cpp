#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "memory/MemoryTestSupport.h"

using namespace MemoryTesting;
using Block = CBigObjectAllocator::Block;

namespace {

constexpr ULong kHeader = CBigObjectAllocator::kHeaderSize;

class BigObjectAllocatorTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(region.data.GetPageSize(), 4096u);
    heap.Init(CMemoryData::eLowPart, region.data);
  }
  void TearDown() override { EXPECT_EQ(CheckBigHeap(heap, region.data), ""); }

  Block* Alloc(ULong size) { return Block::OfPayload(heap.Alloc(size, region.data)); }
  void Free(Block* block) { heap.Free(block->Payload(), region.data); }
  ULong TopSize() { return heap.GetTop()->Size(); }

  RegionFixture region{16 << 20};
  CBigObjectAllocator heap;
};

TEST_F(BigObjectAllocatorTest, AFreshHeapIsOnePageAndRequestsAreCutFromItsTop) {
  EXPECT_EQ(region.data.GetCommittedSize(), 4096u);
  EXPECT_EQ(heap.GetTop(), CBigObjectAllocator::FirstBlock(region.data));
  EXPECT_EQ(reinterpret_cast<Byte*>(heap.GetTop()), region.data.GetLowBegin());
  EXPECT_EQ(TopSize(), 4088u);
  Block* block = Alloc(513);
  EXPECT_EQ(block->Size(), 520u);
  EXPECT_EQ(TopSize(), 4088u - 528u);
  EXPECT_EQ(heap.GetTop(), block->After());
  EXPECT_EQ(heap.GetCurrentBytes(), 528u);
  EXPECT_EQ(heap.GetBytesRequested(), 513u);
}

TEST_F(BigObjectAllocatorTest, RequestsAreRoundedToEightBytesAndPayloadsAreEightByteAligned) {
  struct Case {
    ULong request;
    ULong blockSize;
  };
  const Case cases[] = {{513, 520}, {520, 520}, {521, 528}, {3500, 3504}, {3600, 3600}, {4000, 4000}, {65537, 65544}};
  for (const Case& c : cases) {
    EXPECT_EQ(CBigObjectAllocator::BlockSizeFor(c.request), c.blockSize) << c.request;
    Block* block = Alloc(c.request);
    EXPECT_EQ(block->Size(), c.blockSize) << c.request;
    EXPECT_EQ(AddressOf(block->Payload()) % 8, 0u) << c.request;
  }
}

TEST_F(BigObjectAllocatorTest, AFreedBlockIsReusedWholeWithinItsBracketAndBinnedOtherwise) {
  Alloc(600);  // so that the block is cut from the top rather than being all of it
  Block* freed = Alloc(4000);
  Alloc(600);  // keeps the freed block away from the top
  Free(freed);
  EXPECT_EQ(heap.GetDeferredCount(), 1u);
  EXPECT_EQ(Alloc(3600), freed);  // 3600 and 4000 share the 3584-4095 bracket
  EXPECT_EQ(freed->Size(), 4000u);

  Free(freed);
  Block* again = Alloc(3500);  // 3504: another bracket, so the block goes through bin 2
  EXPECT_EQ(again, freed);
  EXPECT_EQ(again->Size(), 4000u);  // not more than 3504 + 520: taken whole
  EXPECT_EQ(CBigObjectAllocator::BinOf(4000), 2u);
  EXPECT_EQ(heap.GetDeferredCount(), 0u);
  EXPECT_EQ(heap.GetBinnedCount(), 0u);
}

// Unlike small blocks, big ones are handed out as they lie: fresh pages read zero, and a reused
// block keeps what it held, but for the two list links it carried while free.
TEST_F(BigObjectAllocatorTest, PayloadsAreNeverFilled) {
  for (ULong size : {513u, 4000u, 65536u}) {
    SCOPED_TRACE(size);
    Block* block = Alloc(size);
    Alloc(600);  // keeps the block away from the top
    Byte* payload = block->Payload();
    EXPECT_TRUE(std::all_of(payload, payload + size, [](Byte b) { return b == 0; }));
    std::memset(payload, 0x5A, size);
    Free(block);
    ASSERT_EQ(Alloc(size), block);  // from the deferred list, whole
    EXPECT_TRUE(std::all_of(payload + 2 * sizeof(Block*), payload + size, [](Byte b) { return b == 0x5A; }));
  }
}

TEST_F(BigObjectAllocatorTest, NeighboursFreedOneAfterTheOtherMergeWhenTheDeferredListDrains) {
  Block* first = Alloc(1000);
  Block* second = Alloc(2000);
  Alloc(600);
  Free(first);
  Free(second);
  EXPECT_EQ(heap.GetDeferredCount(), 2u);
  Alloc(5000);  // fits neither: both drain into the bins, as one block
  EXPECT_EQ(heap.GetBinnedCount(), 1u);
  EXPECT_EQ(first->Size(), 1000u + 2000u + kHeader);
  EXPECT_TRUE(first->IsBinned());
  EXPECT_EQ(heap.GetBin(CBigObjectAllocator::BinOf(first->Size())), first);
}

TEST_F(BigObjectAllocatorTest, TheSmallestBlockThatFitsIsTakenAndSplitWhenMuchLarger) {
  Alloc(600);
  Block* large = Alloc(20000);
  Alloc(600);
  Block* smaller = Alloc(17000);
  Alloc(600);
  Free(large);
  Free(smaller);
  Alloc(30000);  // fits neither: both drain into bin 5 (16 KB to 32 KB), largest first
  ASSERT_EQ(heap.GetBinnedCount(), 2u);
  EXPECT_EQ(heap.GetBin(5), large);
  Block* taken = Alloc(16500);
  EXPECT_EQ(taken, smaller);
  EXPECT_EQ(taken->Size(), 17000u);  // within 520 bytes of 16500: whole
  Block* cut = Alloc(10000);         // nothing fits in bin 4: the first block of bin 5, split
  EXPECT_EQ(cut, large);
  EXPECT_EQ(cut->Size(), 10000u);
  EXPECT_TRUE(cut->After()->IsDeferred());
  EXPECT_EQ(cut->After()->Size(), 20000u - 10000u - kHeader);
}

TEST_F(BigObjectAllocatorTest, GrowingTheTopCommitsTheMissingBytesAndAHeaderInWholePages) {
  ULong top = TopSize();
  Byte* lowTop = region.data.GetLowTop();
  Alloc(10000);
  ULong missing = 10000 - top + kHeader;
  EXPECT_EQ(region.data.GetLowTop() - lowTop, static_cast<std::ptrdiff_t>((missing + 4095) / 4096 * 4096));
}

TEST_F(BigObjectAllocatorTest, HandingOutTheWholeTopStartsANewOnePageTop) {
  Block* whole = Alloc(TopSize() - 8);  // within 520 bytes of the top's size
  EXPECT_EQ(whole->Size(), 4088u);
  EXPECT_TRUE(whole->InUse());
  EXPECT_EQ(heap.GetTop(), whole->After());
  EXPECT_EQ(reinterpret_cast<Byte*>(heap.GetTop()), region.data.GetLowBegin() + 4096);
  EXPECT_EQ(TopSize(), 4088u);
  EXPECT_EQ(heap.GetTop()->PrevSize(), 4088u);
  EXPECT_EQ(region.data.GetCommittedSize(), 8192u);
}

TEST_F(BigObjectAllocatorTest, FreeingBelowTheTopMergesIntoItAndALargeTopGivesPagesBack) {
  Block* kept = Alloc(1000);
  Block* big = Alloc(300000);
  Byte* lowTopBefore = region.data.GetLowTop();
  Free(big);
  EXPECT_EQ(heap.GetTop(), big);
  EXPECT_LE(TopSize(), 4096u);  // all but the last part of at most one page went back
  EXPECT_LT(region.data.GetLowTop(), lowTopBefore);
  EXPECT_EQ(heap.GetTop()->PrevSize(), kept->Size());
}

TEST_F(BigObjectAllocatorTest, AlignedRequestsGetSixteenByteAlignedPayloadsWhereverTheBlockFalls) {
  // The first payload lies 8 bytes into the low part; after a 528-byte block the next lies on 16.
  for (ULong before : {0u, 528u}) {
    SCOPED_TRACE(before);
    Block* spacer = before != 0 ? Alloc(before) : nullptr;
    ULong requested = heap.GetBytesRequested(), inUse = heap.GetCurrentBytes();
    Byte* address = heap.AllocAligned(600, region.data);
    EXPECT_EQ(AddressOf(address) % 16, 0u);
    Block* block = spacer != nullptr ? spacer->After() : CBigObjectAllocator::FirstBlock(region.data);
    EXPECT_EQ(block->Size(), 608u);  // the request and room for the shift
    // Requested as the caller asked; in use as the block is, with its header.
    EXPECT_EQ(heap.GetBytesRequested() - requested, 600u);
    EXPECT_EQ(heap.GetCurrentBytes() - inUse, 608u + kHeader);
    EXPECT_GE(block->Payload() + block->Size(), address + 600);
    std::memset(address, 0x5C, 600);
    ULong live = heap.GetLiveBlocks();
    heap.FreeAligned(address, region.data);
    EXPECT_EQ(heap.GetLiveBlocks(), live - 1);
    // A block of the plain kind may be freed the same way.
    heap.FreeAligned(Alloc(700)->Payload(), region.data);
    EXPECT_EQ(heap.GetLiveBlocks(), live - 1);
    if (spacer != nullptr) Free(spacer);
  }
}

using BigObjectAllocatorDeathTest = BigObjectAllocatorTest;

TEST_F(BigObjectAllocatorDeathTest, ReleasingWhatIsNotALiveBlockIsFatal) {
  Block* block = Alloc(1000);
  Block* freed = Alloc(1000);
  Alloc(600);
  Free(freed);
  struct Case {
    const char* what;
    Byte* address;
  };
  const Case cases[] = {
      {"twice", freed->Payload()},
      {"inside a block", block->Payload() + 16},
      {"the top block", heap.GetTop()->Payload()},
      {"off the alignment", block->Payload() + 4},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(ExitWithRaisedError([&] { heap.Free(c.address, region.data); }), testing::ExitedWithCode(3),
                "Trying to free invalid address " + HexAddress(c.address))
        << c.what;
  }
}

TEST_F(BigObjectAllocatorDeathTest, RequestsTheRegionCannotHoldAreFatalBeforeAnyRounding) {
  EXPECT_EXIT(ExitWithRaisedError([&] { Alloc(0xFFFFFFF9u); }), testing::ExitedWithCode(3),
              "Insufficient memory \\(allocated: 4\\.00 KByte\\(s\\) / requested: 4\\.00 GByte\\(s\\)\\)");
  EXPECT_EXIT(ExitWithRaisedError([&] {
                for (int i = 0; i < 100; ++i) Alloc(1 << 20);
              }),
              testing::ExitedWithCode(3),
              "Insufficient memory \\(allocated: 15\\.00 MByte\\(s\\) / requested: 1020\\.13 KByte\\(s\\)\\)");
}

}  // namespace
