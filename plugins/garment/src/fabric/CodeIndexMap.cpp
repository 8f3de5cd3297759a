/*
 * Maps 32-bit codes to indices by hashing a code to a slot and stepping forward, wrapping at the
 * end, until the code or a free slot turns up. Codes are never removed singly, so a free slot
 * proves that a code is missing.
 */
#include "fabric/CodeIndexMap.h"

#include <algorithm>
#include <bit>

namespace Mirevo {

namespace {

constexpr std::size_t kSmallestCapacity = 16;

}  // namespace

// At most half full, so that probes stay short.
void CCodeIndexMap::Clear(std::size_t expected) {
  // The power of two lets probes wrap with a mask: 100 expected codes give 256 slots and a shift
  // of 24.
  const std::size_t capacity = std::bit_ceil(std::max(kSmallestCapacity, expected * 2));
  if (capacity > m_indices.size()) {
    m_codes.assign(capacity, 0);
    m_indices.assign(capacity, kAbsent);
    m_shift = 32u - static_cast<unsigned>(std::countr_zero(capacity));
  } else {
    // Old codes may stay, since a slot's index is tested before its code.
    std::fill(m_indices.begin(), m_indices.end(), kAbsent);
  }
  m_size = 0;
}

// Fibonacci hashing: codes differ mostly in their low (section) and middle (row) bits.
std::size_t CCodeIndexMap::Slot(std::uint32_t code) const {
  // The product wraps at 32 bits and its top bits pick the slot. A shift of 32 would be undefined,
  // so callers rule out the empty table first.
  return static_cast<std::size_t>(static_cast<std::uint32_t>(code * 2654435769u) >> m_shift);
}

std::uint32_t CCodeIndexMap::Find(std::uint32_t code) const {
  if (m_indices.empty()) return kAbsent;
  const std::size_t mask = m_indices.size() - 1;
  for (std::size_t slot = Slot(code);; slot = (slot + 1) & mask) {
    if (m_indices[slot] == kAbsent) return kAbsent;
    if (m_codes[slot] == code) return m_indices[slot];
  }
}

bool CCodeIndexMap::Insert(std::uint32_t code, std::uint32_t index) {
  // With 16 slots the ninth code triggers growth. The free slots this guarantees are what ends the
  // probe loops.
  if (m_indices.empty() || (m_size + 1) * 2 > m_indices.size()) Grow();
  const std::size_t mask = m_indices.size() - 1;
  for (std::size_t slot = Slot(code);; slot = (slot + 1) & mask) {
    if (m_indices[slot] == kAbsent) {
      m_codes[slot] = code;
      m_indices[slot] = index;
      ++m_size;
      return true;
    }
    if (m_codes[slot] == code) return false;
  }
}

void CCodeIndexMap::Grow() {
  std::vector<std::uint32_t> codes = std::move(m_codes);
  std::vector<std::uint32_t> indices = std::move(m_indices);
  m_codes.clear();
  m_indices.clear();
  // The emptied m_indices makes Clear allocate afresh, at twice the old slot count.
  Clear(std::max(kSmallestCapacity, indices.size()));
  for (std::size_t slot = 0; slot < indices.size(); ++slot) {
    if (indices[slot] != kAbsent) Insert(codes[slot], indices[slot]);
  }
}

}  // namespace Mirevo
