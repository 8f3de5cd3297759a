#pragma once
// The closed test shapes, wound counter-clockwise as seen from outside. The world is left-handed
// like the camera's view space: looking along +z with +y up, +x is to the right.
#include <cstddef>
#include <cstdint>

#include "Math/Point.h"
#include "TestMesh.h"

namespace Mirevo::TestMeshes {

// A ring around the y axis through `centre`: its tube's centre line is the circle of `majorRadius`
// in the plane y = centre.y, the tube's radius `minorRadius`. `around` segments along the ring,
// `across` around the tube: 2 * around * across faces.
struct CTorusShape {
  Varnoth::Math::CPoint3f centre{};
  float majorRadius = 1.0f;
  float minorRadius = 0.35f;
  int around = 48;
  int across = 20;

  // The same radii divided into about `faces` triangles, its segments as long along the ring as
  // across the tube.
  static CTorusShape WithAboutFaces(std::size_t faces, float majorRadius = 1.0f, float minorRadius = 0.35f);
  // The point of the tube's centre line nearest to `point`: "outside" of a torus face is away from it.
  Varnoth::Math::CPoint3f NearestOnCentreLine(const Varnoth::Math::CPoint3f& point) const;
};

// A sphere of `slices` meridians and `stacks` bands from the pole at +y to the one at -y:
// 2 * slices * (stacks - 1) faces, one vertex at each pole.
struct CSphereShape {
  Varnoth::Math::CPoint3f centre{};
  float radius = 1.0f;
  int slices = 24;
  int stacks = 12;

  // About `faces` triangles, about twice as many slices as stacks.
  static CSphereShape WithAboutFaces(std::size_t faces, float radius = 1.0f);
};

CTestMesh MakeTorus(const CTorusShape& shape);
CTestMesh MakeSphere(const CSphereShape& shape);
// An axis-aligned cube of side 2 * `halfSize` about the origin, two faces per side, every vertex
// of `colour`.
CTestMesh MakeCube(float halfSize, std::uint32_t colour);

}  // namespace Mirevo::TestMeshes
