#pragma once
// The fill bytes of small blocks, written inline. A call to memset costs more than the fill of
// most blocks: the call, the registers it clobbers, and above all its branches on the size, which
// the processor cannot foresee when sizes vary (each wrong guess costs more than the stores). Here
// a block of 16 to 128 bytes takes eight 16-byte stores and a larger one eight groups of 64 bytes,
// whatever its exact size: the last stores overlap the ones before where the block is shorter.
// One branch on the size remains, taken the same way for most requests, which are small.
#include <cstring>

#include "VarnothTypes.h"

namespace Varnoth::Core {

// Eight copies of a byte.
constexpr UInt64 BytePattern(Byte value) { return UInt64{value} * 0x0101010101010101ull; }

namespace BlockFillDetail {

using Vector16 = UInt64 __attribute__((vector_size(16)));
using Vector64 = UInt64 __attribute__((vector_size(64)));

// Unaligned stores, each one instruction where the vector fits a register.
template <class T>
[[gnu::always_inline]] inline void Store(Byte* at, const T& value) {
  std::memcpy(at, &value, sizeof value);
}

[[gnu::always_inline]] inline ULong AtMost(ULong offset, ULong limit) { return offset < limit ? offset : limit; }

}  // namespace BlockFillDetail

// Writes `pattern` (8 copies of one byte) over the `size` bytes at `block`: 4 or a multiple of 8
// up to 512, the sizes of the small-object allocator's classes.
[[gnu::always_inline]] inline void FillBlock(Byte* block, ULong size, UInt64 pattern) {
  using namespace BlockFillDetail;
  if (size < 16) [[unlikely]] {
    if (size == 4) {
      Store(block, static_cast<ULong>(pattern));
    } else {
      Store(block, pattern);
    }
    return;
  }
  if (size <= 128) {
    Vector16 wide = {pattern, pattern};
    ULong last = size - 16;
#pragma GCC unroll 8
    for (ULong offset = 0; offset < 128; offset += 16) Store(block + AtMost(offset, last), wide);
    return;
  }
  Vector64 wide = {pattern, pattern, pattern, pattern, pattern, pattern, pattern, pattern};
  ULong last = size - 64;
#pragma GCC unroll 8
  for (ULong offset = 0; offset < 512; offset += 64) Store(block + AtMost(offset, last), wide);
}

}  // namespace Varnoth::Core
