#include <array>

#include "Math/PointOps.h"
#include "Shapes.h"

namespace Mirevo::TestMeshes {

CTestMesh MakeCube(float halfSize, std::uint32_t colour) {
  using Varnoth::Math::CPoint3f;
  CTestMesh cube;
  const float h = halfSize;
  for (int i = 0; i < 8; ++i) cube.positions.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
  // Two triangles per side, each turned so that its corners run counter-clockwise from outside:
  // (b - a) x (c - a) points into the cube.
  const std::uint32_t sides[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& side : sides) {
    for (const std::array<std::uint32_t, 3>& t : {std::array{side[0], side[1], side[2]}, std::array{side[0], side[2], side[3]}}) {
      const CPoint3f a = cube.positions[t[0]], b = cube.positions[t[1]], c = cube.positions[t[2]];
      const bool outward = Varnoth::Math::Dot(Varnoth::Math::Cross(b - a, c - a), a + b + c) > 0;
      cube.indices.insert(cube.indices.end(), {t[0], outward ? t[2] : t[1], outward ? t[1] : t[2]});
    }
  }
  cube.colours.assign(cube.positions.size(), colour);
  return cube;
}

}  // namespace Mirevo::TestMeshes
