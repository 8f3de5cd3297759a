/*
 * Turns a face index into a colour and back. The index is multiplied by an odd constant modulo
 * 2^15, and the code is cut into three five-bit channels; FaceOfColour reverses these steps with
 * the constant's inverse.
 */
#include "FaceColours.h"

#include <stdexcept>

namespace Mirevo::TestMeshes {

namespace {

// Works as a mask only while the limit is a power of two.
constexpr std::uint32_t kCodeMask = kColouredFaceLimit - 1;
// Odd, so that multiplying by it shuffles the codes one to one.
constexpr std::uint32_t kSpread = 0x2C6B;

constexpr std::uint32_t InverseOfSpread() {
  // 1 is right modulo 2 for an odd number, so five steps give 32 right bits, more than the 15
  // kept.
  std::uint32_t inverse = 1;
  for (int step = 0; step < 5; ++step) inverse *= 2 - kSpread * inverse;  // Newton: doubles the bits each step
  return inverse & kCodeMask;
}
static_assert(((kSpread * InverseOfSpread()) & kCodeMask) == 1);

constexpr int kBand = 8;

int ChannelOf(std::uint32_t code, int shift) { return static_cast<int>((code >> shift) & 31) * kBand + kBand / 2; }

// The band of a channel value, when it lies well inside one.
std::optional<std::uint32_t> BandOf(int value) {
  const int offset = value % kBand;
  // Two either way of the middle is accepted: 90 to 94 read as band 11, 89 and 95 as none.
  if (value < 0 || value > 255 || offset < 2 || offset > 6) return std::nullopt;
  return static_cast<std::uint32_t>(value / kBand);
}

}  // namespace

std::uint32_t FaceColour(std::size_t face) {
  // Face 1 has code 0x2C6B, bands 11, 3 and 11, and so the colour 0xFF5C1C5C. Face 32768 would
  // wrap to face 0's colour, which is why WithFaceColours throws above the limit.
  const std::uint32_t code = (static_cast<std::uint32_t>(face) * kSpread) & kCodeMask;
  return 0xFF000000u | static_cast<std::uint32_t>(ChannelOf(code, 10)) << 16 |
         static_cast<std::uint32_t>(ChannelOf(code, 5)) << 8 | static_cast<std::uint32_t>(ChannelOf(code, 0));
}

std::optional<std::size_t> FaceOfColour(int red, int green, int blue) {
  const auto r = BandOf(red), g = BandOf(green), b = BandOf(blue);
  if (!r || !g || !b) return std::nullopt;
  const std::uint32_t code = *r << 10 | *g << 5 | *b;
  // Any 15-bit code yields an index, even one beyond the mesh's face count.
  return (code * InverseOfSpread()) & kCodeMask;
}

CTestMesh WithFaceColours(const CTestMesh& mesh) {
  if (mesh.FaceCount() > kColouredFaceLimit) throw std::length_error("more faces than colours");
  CTestMesh coloured;
  for (std::size_t face = 0; face < mesh.FaceCount(); ++face) {
    for (const auto& corner : mesh.Face(face)) {
      coloured.indices.push_back(static_cast<std::uint32_t>(coloured.positions.size()));
      coloured.positions.push_back(corner);
      coloured.colours.push_back(FaceColour(face));
    }
  }
  return coloured;
}

}  // namespace Mirevo::TestMeshes
