#pragma once
// A triangle mesh made for tests: positions, three indices per face and, for the face-coloured
// kind, one packed 0xAARRGGBB colour per vertex. Closed meshes are wound counter-clockwise as seen
// from outside, the winding the effects keep (they cull clockwise faces) and the colliders hit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Math/Point.h"

namespace Mirevo::TestMeshes {

struct CTestMesh {
  std::vector<Varnoth::Math::CPoint3f> positions;
  std::vector<std::uint32_t> indices;  // three per face
  std::vector<std::uint32_t> colours;  // one per vertex, or none

  std::size_t FaceCount() const { return indices.size() / 3; }
  std::array<Varnoth::Math::CPoint3f, 3> Face(std::size_t face) const {
    return {positions[indices[3 * face]], positions[indices[3 * face + 1]], positions[indices[3 * face + 2]]};
  }
};

}  // namespace Mirevo::TestMeshes
