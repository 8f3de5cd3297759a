#pragma once
// A triangle mesh as two arrays someone else owns: three floats per vertex, three vertex indices
// per face in the mesh's own corner order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Varnoth::Colliders {

struct CMeshArrays {
  std::span<const float> positions;
  std::span<const std::uint32_t> triangles;

  std::size_t VertexCount() const { return positions.size() / 3; }
  std::size_t FaceCount() const { return triangles.size() / 3; }
};

// The first face naming a vertex past the vertex count; none when every face is sound.
std::optional<std::size_t> FirstFaceOutOfRange(const CMeshArrays& mesh);

}  // namespace Varnoth::Colliders
