#pragma once
// What a strip is made of, and StripGeometry, the plain snapshot of one strip's lists that the mold,
// the modifiers and their undo actions keep.
//
// Vertex codes name a place on a section: bit 31 set, bits 15 to 30 the position along the section
// in 1/1024 of a point step (point j is j * 1024, modulo 65536), bits 0 to 14 the section index.
// Strips share vertices along common section lines by code.
#include <cstdint>
#include <vector>

#include "Math/Point.h"

namespace Mirevo {

using CPoint3f = Varnoth::Math::CPoint3f;

struct StripVertex {
  std::uint32_t code = 0;
  CPoint3f position{0, 0, 0};
};

struct StripTriangle {
  std::uint32_t code0 = 0;
  std::uint32_t code1 = 0;
  std::uint32_t code2 = 0;
  // Edge k runs from corner k to the next; the cutter marks the edges that lie along a cut.
  std::uint8_t edgeFlags[3] = {0, 0, 0};
  std::uint32_t subset = 0;  // the fabric's material subset
  std::uint32_t piece = 0;   // the fabric piece
};

struct StripMapTriangle {
  std::uint32_t code0 = 0;
  std::uint32_t code1 = 0;
  std::uint32_t code2 = 0;
  std::uint32_t tag = 0xFFFFFFFFu;
};

struct StripGeometry {
  bool changed = false;
  std::vector<CPoint3f> positions;
  std::vector<std::uint32_t> codes;  // parallel to positions
  std::vector<StripTriangle> triangles;
  std::vector<CPoint3f> texturePositions;
  std::vector<std::uint32_t> textureCodes;  // parallel to texturePositions
  std::vector<StripMapTriangle> textureTriangles;
};

// The vertex code of point `point` of section `section` (the point's position kept modulo 64
// points), and its two fields read back.
constexpr std::uint32_t kSectionPointBit = 0x80000000u;
constexpr std::uint32_t MakeVertexCode(std::uint32_t section, std::uint32_t point) {
  return kSectionPointBit | (((point * 1024u) & 0xFFFFu) << 15) | (section & 0x7FFFu);
}
constexpr std::uint16_t CodeSection(std::uint32_t code) { return static_cast<std::uint16_t>(code & 0x7FFFu); }
// The position along the section, in 1/1024 of a point step.
constexpr std::uint16_t CodePosition(std::uint32_t code) { return static_cast<std::uint16_t>((code >> 15) & 0xFFFFu); }
constexpr std::uint16_t CodePoint(std::uint32_t code) { return static_cast<std::uint16_t>(CodePosition(code) >> 10); }

}  // namespace Mirevo
