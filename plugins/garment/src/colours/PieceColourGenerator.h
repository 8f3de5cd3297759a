#pragma once
// The pseudo-random numbers the garment colours its pieces with: a generator of its own, so that the
// same piece order always gets the same colours whatever else in the process draws random numbers.
// Make one per colouring: each starts from the same seed.
#include <cstdint>

namespace Mirevo {

class CPieceColourGenerator {
public:
  static constexpr std::uint32_t kSeed = 15;
  // The float nearest 1/32767: a draw scaled to [0, 1].
  static constexpr float kScale = 3.0518509e-05f;

  explicit CPieceColourGenerator(std::uint32_t seed = kSeed) : m_state(seed) {}

  // 0 to 32767: bits 16 to 30 of the stepped state.
  std::uint32_t Next();

  // The next piece colour {r3, r2, r1, alpha} from three draws r1, r2, r3, each scaled to [0, 1].
  void NextColour(float alpha, float colour[4]);

private:
  std::uint32_t m_state;
};

}  // namespace Mirevo
