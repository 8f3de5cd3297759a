#pragma once
// Shared by the engine heap's tests: test-owned regions, the heaps' own invariants, and runs in
// child processes for the process-wide heap and its fatal errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "memory/BigObjectAllocator.h"
#include "ErrorHandler.h"
#include "memory/MemoryData.h"
#include "memory/SmallObjectAllocator.h"

namespace MemoryTesting {

using Varnoth::Byte;
using Varnoth::ULong;
using Varnoth::Core::CBigObjectAllocator;
using Varnoth::Core::CMemoryData;
using Varnoth::Core::CSmallObjectAllocator;

inline std::uintptr_t AddressOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// The text the heap prints for an address.
inline std::string HexAddress(const void* p) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(AddressOf(p)));
  return text;
}

// Ends a death test's child: the description of the error `call` raised goes to standard error
// and the child exits with 3; a call that raises nothing exits with 0.
template <class Call>
[[noreturn]] void ExitWithRaisedError(Call call) {
  try {
    call();
  } catch (const Varnoth::Core::CException& e) {
    std::fprintf(stderr, "%s\n", e.GetDescription());
    std::fflush(stderr);
    std::_Exit(3);
  }
  std::_Exit(0);
}

// Ends a fresh-process child with the failures of its checks on standard error.
[[noreturn]] inline void ExitWithCheckResult() {
  const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed()) std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.message());
  }
  std::fflush(stderr);
  std::_Exit(result->Failed() ? 1 : 0);
}

// Tests of the process-wide heap: each check runs in a new run of this program, which meets the
// heap as the program's start left it, whatever tests ran before in this process.
class FreshProcessTest : public testing::Test {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

#define EXPECT_IN_FRESH_PROCESS(checks) \
  EXPECT_EXIT((checks(), ::MemoryTesting::ExitWithCheckResult()), ::testing::ExitedWithCode(0), "")

// Under AddressSanitizer its own operator new and delete replace the engine heap's (GlobalNew.cpp
// leaves them out), so what a test asserts of the heap behind operator new does not hold there.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_WHERE_THE_SANITIZER_OWNS_NEW() \
  GTEST_SKIP() << "AddressSanitizer's operator new replaces the engine heap's in this build"
#else
#define SKIP_WHERE_THE_SANITIZER_OWNS_NEW() static_cast<void>(0)
#endif

// A region of the test's own, released with it.
class RegionFixture {
public:
  explicit RegionFixture(ULong size) { data.Init(size); }
  CMemoryData data;
};

// The first broken invariant of the big-object heap, or "".
inline std::string CheckBigHeap(const CBigObjectAllocator& heap, const CMemoryData& data) {
  using Block = CBigObjectAllocator::Block;
  ULong live = 0, bytes = 0, binned = 0, deferred = 0, previousSize = 0;
  bool previousBinned = false;
  Block* block = CBigObjectAllocator::FirstBlock(data);
  for (;; block = block->After()) {
    if (AddressOf(block->Payload()) % 8 != 0) return "a payload is not 8-byte aligned";
    if (block->PrevSize() != previousSize) return "a block's previous size is wrong";
    if (block->IsTop()) break;
    if (block->Size() % 8 != 0 || block->Size() <= 512) return "a block has an impossible size";
    if (block->InUse()) {
      ++live;
      bytes += block->Size() + CBigObjectAllocator::kHeaderSize;
    }
    if (block->IsDeferred()) ++deferred;
    if (block->IsBinned() && previousBinned) return "two binned blocks lie side by side";
    if (block->IsBinned()) ++binned;
    previousBinned = block->IsBinned();
    previousSize = block->Size();
  }
  if (block != heap.GetTop()) return "the last block is not the top block";
  if (block->Payload() + block->Size() != data.GetLowTop()) {
    return "the top block does not reach the committed end";
  }
  if (live != heap.GetLiveBlocks() || bytes != heap.GetCurrentBytes()) return "the counters disagree with the blocks";
  if (deferred != heap.GetDeferredCount()) return "the deferred count is wrong";
  ULong inBins = 0;
  for (ULong bin = 0; bin < CBigObjectAllocator::kBinCount; ++bin) {
    for (Block* member = heap.GetBin(bin); member != nullptr; member = member->next) {
      if (CBigObjectAllocator::BinOf(member->Size()) != bin) return "a block sits in the wrong bin";
      if (member->next != nullptr && member->next->Size() > member->Size()) return "a bin is out of order";
      if (member->next != nullptr && member->next->previous != member) return "a bin's links disagree";
      ++inBins;
    }
  }
  if (inBins != binned || binned != heap.GetBinnedCount()) return "the bins do not hold the binned blocks";
  return "";
}

// The first broken invariant of the small-object heap, or "".
inline std::string CheckSmallHeap(const CSmallObjectAllocator& heap) {
  for (ULong index = 0; index < CSmallObjectAllocator::kClassCount; ++index) {
    const auto& sizeClass = heap.GetSizeClass(index);
    ULong live = 0;
    for (ULong p = 0; p < sizeClass.GetPagesInUse(); ++p) {
      const auto& entry = sizeClass.GetPage(p);
      if (AddressOf(entry.page) % CSmallObjectAllocator::kSmallPageSize != 0) return "a page is misaligned";
      if (entry.page[CSmallObjectAllocator::kSmallPageSize - 1] != index) return "a page carries a wrong tag";
      std::vector<bool> seen(sizeClass.GetBlocksPerPage(), false);
      ULong next = entry.firstFree;
      for (ULong n = 0; n < entry.freeCount; ++n) {
        if (next >= sizeClass.GetBlocksPerPage() || seen[next]) return "a page's free list is broken";
        seen[next] = true;
        std::int32_t link;
        std::memcpy(&link, entry.page + next * sizeClass.GetSize(), sizeof link);
        next = static_cast<ULong>(link);
      }
      live += sizeClass.GetBlocksPerPage() - entry.freeCount;
    }
    if (live != sizeClass.GetLiveBlocks()) return "a class's live count disagrees with its pages";
  }
  return "";
}

}  // namespace MemoryTesting
