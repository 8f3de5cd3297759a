#pragma once
// A small strip as a snapshot record, and the filling of a strip from one entry by entry as the
// mold fills its strips.
#include <array>
#include <cstdint>
#include <vector>

#include "Mirevo/IStrip.h"
#include "Mirevo/StripGeometry.h"

namespace GarmentTesting {

constexpr Varnoth::ULong kStripClass = 894745;

// A band between sections 3 and 4: four vertices, three triangles (the last over a vertex the cutter
// made, row 40 of strip 6) with flags, subsets and pieces, and their texture lists with tags of
// their own; changed.
inline Mirevo::StripGeometry SampleStrip() {
  using Mirevo::MakeVertexCode;
  const std::uint32_t a = MakeVertexCode(3, 0), b = MakeVertexCode(3, 1), c = MakeVertexCode(4, 0),
                      d = MakeVertexCode(4, 1), made = (40u << 15) | 6u;
  Mirevo::StripGeometry g;
  g.changed = true;
  g.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}};
  g.codes = {a, b, c, d, made};
  g.triangles = {{a, b, c, {1, 0, 0}, 2, 5}, {b, d, made, {0, 1, 0}, 0, 6}, {made, d, c, {0, 0, 1}, 1, 7}};
  g.texturePositions = {{0, 0, 0}, {0.25f, 0, 0}, {0, 0.5f, 0}, {0.25f, 0.5f, 0}, {0.125f, 0.25f, 1}};
  g.textureCodes = {a, b, c, d, made | 0x4000u};
  g.textureTriangles = {{a, b, c, 11}, {b, d, made | 0x4000u, 12}, {made | 0x4000u, d, c, 13}};
  return g;
}

// Appends every list entry by entry, then sets the changed flag.
inline void FillStrip(Mirevo::IStrip& strip, const Mirevo::StripGeometry& g) {
  for (std::size_t i = 0; i < g.positions.size(); ++i) strip.AddVertex(g.codes[i], g.positions[i]);
  for (std::size_t i = 0; i < g.texturePositions.size(); ++i)
    strip.AddTextureVertex(g.textureCodes[i], g.texturePositions[i]);
  for (const Mirevo::StripTriangle& t : g.triangles) strip.AddTriangle(t);
  for (const Mirevo::StripMapTriangle& t : g.textureTriangles) strip.AddTextureTriangle(t);
  strip.SetChanged(g.changed);
}

// The records as plain words, to compare snapshots list by list.
inline std::vector<std::array<std::uint32_t, 8>> Words(const std::vector<Mirevo::StripTriangle>& triangles) {
  std::vector<std::array<std::uint32_t, 8>> words;
  for (const Mirevo::StripTriangle& t : triangles)
    words.push_back({t.code0, t.code1, t.code2, t.edgeFlags[0], t.edgeFlags[1], t.edgeFlags[2], t.subset, t.piece});
  return words;
}
inline std::vector<std::array<std::uint32_t, 4>> Words(const std::vector<Mirevo::StripMapTriangle>& triangles) {
  std::vector<std::array<std::uint32_t, 4>> words;
  for (const Mirevo::StripMapTriangle& t : triangles) words.push_back({t.code0, t.code1, t.code2, t.tag});
  return words;
}

}  // namespace GarmentTesting
