#pragma once
// The fill bytes of small blocks, written inline. A call to memset costs more than the fill of
// most blocks: the call, the registers it clobbers, and above all its branches on the size, which
// the processor cannot foresee when sizes vary (each wrong guess costs more than the stores). Here
// a block takes a fixed run of stores for its size group, whatever its exact size, at offsets read
// from its class's fill plan: where the block is shorter than the run, the last offsets repeat the
// block's end and the stores overlap. The first 128 bytes take 16-byte SSE2 stores, which every
// x86-64 processor has; the rest of a larger block takes 64-byte runs, one store each where the
// code is built for AVX-512, two with AVX2, four otherwise (see FillRun). A released block is
// mostly out of the cache, and each store waits in the processor's store queue until its line
// arrives: the fewer the stores, the sooner the queue takes more.
#include <emmintrin.h>

#include <array>
#include <cstring>

#include "VarnothTypes.h"

namespace Varnoth::Core {

// Eight copies of a byte.
constexpr UInt64 BytePattern(Byte value) { return UInt64{value} * 0x0101010101010101ull; }

namespace BlockFillDetail {

constexpr ULong kSmallRun = 128;  // most requests are no larger
constexpr ULong kLargestBlock = 512;
constexpr ULong kHeadStores = kSmallRun / 16;
constexpr ULong kRunBytes = 64;
constexpr ULong kTailRuns = (kLargestBlock - kSmallRun) / kRunBytes;

// Where the stores of one class size go: a 16-byte store at each head offset, covering up to
// 128 bytes, and for larger blocks a 64-byte run from each tail offset on.
struct alignas(32) FillPlan {
  Word head[kHeadStores];
  Word tail[kTailRuns];
};

constexpr Word AtMost(ULong offset, ULong limit) { return static_cast<Word>(offset < limit ? offset : limit); }

// The plans of the class sizes 16 to 512, indexed by size / 8; smaller blocks take no plan.
constexpr std::array<FillPlan, kLargestBlock / 8 + 1> MakeFillPlans() {
  std::array<FillPlan, kLargestBlock / 8 + 1> plans{};
  for (ULong size = 16; size <= kLargestBlock; size += 8) {
    FillPlan& plan = plans[size / 8];
    for (ULong k = 0; k < kHeadStores; ++k) plan.head[k] = AtMost(16 * k, size - 16);
    for (ULong k = 0; k < kTailRuns; ++k) {
      plan.tail[k] = AtMost(kSmallRun + kRunBytes * k, size <= kSmallRun ? 0 : size - kRunBytes);
    }
  }
  return plans;
}

static constexpr std::array<FillPlan, kLargestBlock / 8 + 1> kFillPlans = MakeFillPlans();

// True when the plans cover every byte of each block and no byte past it.
constexpr bool PlansCoverBlocksExactly() {
  for (ULong size = 16; size <= kLargestBlock; size += 8) {
    bool covered[kLargestBlock + 16] = {};
    auto store = [&](ULong at) {
      for (ULong b = at; b < at + 16; ++b) covered[b] = true;
    };
    const FillPlan& plan = kFillPlans[size / 8];
    for (Word at : plan.head) store(at);
    if (size > kSmallRun) {
      for (Word at : plan.tail) {
        for (ULong part = 0; part < kRunBytes; part += 16) store(at + part);
      }
    }
    for (ULong b = 0; b < kLargestBlock + 16; ++b) {
      if (covered[b] != (b < size)) return false;
    }
  }
  return true;
}
static_assert(PlansCoverBlocksExactly());

[[gnu::always_inline]] inline void Store16(Byte* at, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
}

// 64 bytes of one pattern. A vector of the compiler's own, not of one instruction set: code built
// for AVX-512 stores it at once, for AVX2 in two halves, for SSE2 in four quarters.
typedef UInt64 Run64 __attribute__((vector_size(kRunBytes)));

[[gnu::always_inline]] inline void FillRun(Byte* at, const Run64& value) { __builtin_memcpy(at, &value, sizeof value); }

}  // namespace BlockFillDetail

// Writes `pattern` (8 copies of one byte) over the `size` bytes at `block`: 4 or a multiple of 8
// up to 512, the sizes of the small-object allocator's classes.
[[gnu::always_inline]] inline void FillBlock(Byte* block, ULong size, UInt64 pattern) {
  using namespace BlockFillDetail;
  if (size < 16) [[unlikely]] {
    if (size == 4) {
      auto word = static_cast<ULong>(pattern);
      std::memcpy(block, &word, sizeof word);
    } else {
      std::memcpy(block, &pattern, sizeof pattern);
    }
    return;
  }
  __m128i wide = _mm_set1_epi64x(static_cast<long long>(pattern));
  const FillPlan* plan = &kFillPlans[size / 8];
  // Kept in a register: the compiler would otherwise work the plan's address out again for each
  // store.
  asm("" : "+r"(plan));
#pragma GCC unroll 8
  for (ULong k = 0; k < kHeadStores; ++k) Store16(block + plan->head[k], wide);
  if (size <= kSmallRun) return;
  Run64 run = Run64{} + pattern;
#pragma GCC unroll 6
  for (ULong k = 0; k < kTailRuns; ++k) FillRun(block + plan->tail[k], run);
}

}  // namespace Varnoth::Core
