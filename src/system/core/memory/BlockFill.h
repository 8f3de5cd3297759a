#pragma once
// The fill bytes of small blocks, written inline. A call to memset costs more than the fill of
// most blocks: the call, the registers it clobbers, and above all its branches on the size, which
// the processor cannot foresee when sizes vary (each wrong guess costs more than the stores). Here
// a block takes a fixed run of 16-byte stores for its size group, whatever its exact size: the
// last stores of the run overlap the ones before where the block is shorter. Every store is one
// SSE2 instruction, which every x86-64 processor has.
#include <emmintrin.h>

#include <cstring>

#include "VarnothTypes.h"

namespace Varnoth::Core {

// Eight copies of a byte.
constexpr UInt64 BytePattern(Byte value) { return UInt64{value} * 0x0101010101010101ull; }

namespace BlockFillDetail {

[[gnu::always_inline]] inline void Store16(Byte* at, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
}

// `stores` 16-byte stores from `from` on, none past `last`, the offset of the block's last 16 bytes.
template <ULong kFrom, ULong kStores>
[[gnu::always_inline]] inline void StoreRun(Byte* block, ULong last, __m128i value) {
#pragma GCC unroll 32
  for (ULong offset = kFrom; offset < kFrom + 16 * kStores; offset += 16) {
    Store16(block + (offset < last ? offset : last), value);
  }
}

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
  ULong last = size - 16;
  // Most requests are small: up to 128 bytes in eight stores.
  StoreRun<0, 8>(block, last, wide);
  if (size <= 128) return;
  StoreRun<128, 24>(block, last, wide);
}

}  // namespace Varnoth::Core
