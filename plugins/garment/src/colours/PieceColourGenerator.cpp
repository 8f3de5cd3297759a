#include "colours/PieceColourGenerator.h"

namespace Mirevo {

// The state wraps modulo 2^32 as unsigned arithmetic does.
std::uint32_t CPieceColourGenerator::Next() {
  m_state = m_state * 214013u + 2531011u;
  return (m_state >> 16) & 0x7FFFu;
}

// Drawn first, stored last: the first draw is the colour's third component.
void CPieceColourGenerator::NextColour(float alpha, float colour[4]) {
  const std::uint32_t r1 = Next();
  const std::uint32_t r2 = Next();
  const std::uint32_t r3 = Next();
  colour[0] = static_cast<float>(r3) * kScale;
  colour[1] = static_cast<float>(r2) * kScale;
  colour[2] = static_cast<float>(r1) * kScale;
  colour[3] = alpha;
}

}  // namespace Mirevo
