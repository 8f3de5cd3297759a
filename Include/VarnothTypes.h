#pragma once
// The engine's fixed-width names. The engine's records, ids and counts were laid out for a
// 32-bit `long`; these names keep those widths on every platform.
#include <cstddef>
#include <cstdint>

namespace Varnoth {

using Long = std::int32_t;    // interface ids, counts, "long" properties
using ULong = std::uint32_t;  // class ids, hashes, sizes and times that wrap at 32 bits
using Word = std::uint16_t;
using Byte = std::uint8_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;

}  // namespace Varnoth
