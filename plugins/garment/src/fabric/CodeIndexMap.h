#pragma once
// Vertex code to render-mesh index, for welding the fabric's elements by code: an open-addressed
// table in two flat arrays, kept between rebuilds so that a rebuild allocates nothing once it has
// grown to the fabric's size.
#include <cstdint>
#include <vector>

namespace Mirevo {

class CCodeIndexMap {
public:
  static constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

  // Forgets every code; room for `expected` codes without growing.
  void Clear(std::size_t expected);
  // The index recorded for the code, kAbsent when it has none.
  std::uint32_t Find(std::uint32_t code) const;
  // Records code -> index unless the code already has one; true when it was recorded.
  bool Insert(std::uint32_t code, std::uint32_t index);
  std::size_t Size() const { return m_size; }

private:
  std::size_t Slot(std::uint32_t code) const;
  void Grow();

  std::vector<std::uint32_t> m_codes;
  std::vector<std::uint32_t> m_indices;  // kAbsent marks a free slot
  std::size_t m_size = 0;
  unsigned m_shift = 32;  // 32 - log2 of the capacity
};

}  // namespace Mirevo
