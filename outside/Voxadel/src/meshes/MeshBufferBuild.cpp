#include "meshes/MeshBufferBuild.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace Varnoth::Voxadel {

namespace {

// The most vertices 16-bit indices can name.
constexpr std::size_t kMaxBuiltVertices = 0x10000;
constexpr ULong kUnusedVertexColor = 0xFFFFFFFFu;
constexpr std::uint32_t kNoColor = 0xFFFFFFFFu;

bool FacesAreWhole(const CMeshBufferArrays& arrays) {
  const std::size_t vertices = arrays.vertices.size();
  const std::size_t colors = arrays.colors.size();
  for (std::size_t f = 0; f < arrays.faces.size(); ++f) {
    for (int corner = 0; corner < 3; ++corner) {
      if (arrays.faces[f].v[corner] >= vertices) return false;
      if (arrays.hasColorChannel && arrays.colorFaces[f][corner] >= colors) return false;
    }
  }
  return true;
}

// The faces in drawn order: by subset, ascending, each subset's faces in their own order.
std::vector<std::size_t> DrawnOrder(const std::vector<MeshFace>& faces) {
  std::vector<std::size_t> order(faces.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return faces[a].subset < faces[b].subset; });
  return order;
}

// The built vertices with their colours, and the built vertex of each face corner.
class CColorSplit {
public:
  explicit CColorSplit(const CMeshBufferArrays& arrays)
      : m_arrays(arrays),
        m_positions(arrays.vertices),
        m_colors(arrays.vertices.size(), kUnusedVertexColor),
        m_colorAt(arrays.vertices.size(), kNoColor) {}

  std::uint32_t VertexFor(std::uint32_t vertex, std::uint32_t color) {
    if (m_colorAt[vertex] == kNoColor) {
      m_colorAt[vertex] = color;
      m_colors[vertex] = m_arrays.colors[color];
    }
    if (m_colorAt[vertex] == color) return vertex;
    const std::uint64_t key = (std::uint64_t{vertex} << 32) | color;
    auto [found, added] = m_copies.try_emplace(key, static_cast<std::uint32_t>(m_positions.size()));
    if (added) {
      m_positions.push_back(m_arrays.vertices[vertex]);
      m_colors.push_back(m_arrays.colors[color]);
    }
    return found->second;
  }

  const std::vector<Math::CPoint3f>& Positions() const { return m_positions; }
  const std::vector<ULong>& Colors() const { return m_colors; }

private:
  const CMeshBufferArrays& m_arrays;
  std::vector<Math::CPoint3f> m_positions;
  std::vector<ULong> m_colors;
  std::vector<std::uint32_t> m_colorAt;  // the colour kept at the buffer's own vertex
  std::unordered_map<std::uint64_t, std::uint32_t> m_copies;
};

std::vector<std::uint32_t> CornerVertices(const CMeshBufferArrays& arrays, const std::vector<std::size_t>& order,
                                          CColorSplit* split) {
  std::vector<std::uint32_t> corners;
  corners.reserve(order.size() * 3);
  for (std::size_t f : order)
    for (int corner = 0; corner < 3; ++corner) {
      const std::uint32_t vertex = arrays.faces[f].v[corner];
      corners.push_back(split != nullptr ? split->VertexFor(vertex, arrays.colorFaces[f][corner]) : vertex);
    }
  return corners;
}

void FillVertices(CSimpleMesh& mesh, const std::vector<Math::CPoint3f>& positions, const std::vector<ULong>* colors) {
  mesh.SetNumVertices(static_cast<ULong>(positions.size()));
  if (colors != nullptr) mesh.SetNumColorChannels(1);
  for (ULong v = 0; v < positions.size(); ++v) {
    mesh.SetVertex(v, positions[v]);
    if (colors != nullptr) mesh.SetColor(0, v, (*colors)[v]);
  }
}

void FillIndices(CSimpleMesh& mesh, const std::vector<std::uint32_t>& corners) {
  mesh.SetNumIndices(static_cast<ULong>(corners.size()));
  for (ULong i = 0; i < corners.size(); ++i) mesh.SetIndex(i, static_cast<std::uint16_t>(corners[i]));
}

// One built subset per run of faces of one subset, in drawn order.
std::vector<ULong> FillSubsets(CSimpleMesh& mesh, const CMeshBufferArrays& arrays,
                               const std::vector<std::size_t>& order, const SubsetMaterials& materials) {
  std::vector<ULong> subsetIds;
  for (std::size_t first = 0; first < order.size();) {
    const ULong id = arrays.faces[order[first]].subset;
    std::size_t end = first;
    while (end < order.size() && arrays.faces[order[end]].subset == id) ++end;
    auto material = materials.find(id);
    mesh.SetMaterial(static_cast<ULong>(subsetIds.size()), material != materials.end() ? material->second.Get() : nullptr,
                     static_cast<ULong>(first * 3), static_cast<ULong>((end - first) * 3), 0, "");
    subsetIds.push_back(id);
    first = end;
  }
  return subsetIds;
}

}  // namespace

bool BuildSimpleMesh(const CMeshBufferArrays& arrays, const SubsetMaterials& materials, CSimpleMesh& mesh,
                     std::vector<ULong>& subsetIds) {
  if (!FacesAreWhole(arrays) || arrays.vertices.size() > kMaxBuiltVertices) return false;
  const std::vector<std::size_t> order = DrawnOrder(arrays.faces);
  CSimpleMesh built;
  if (arrays.hasColorChannel) {
    CColorSplit split(arrays);
    const std::vector<std::uint32_t> corners = CornerVertices(arrays, order, &split);
    if (split.Positions().size() > kMaxBuiltVertices) return false;
    FillVertices(built, split.Positions(), &split.Colors());
    FillIndices(built, corners);
  } else {
    FillVertices(built, arrays.vertices, nullptr);
    FillIndices(built, CornerVertices(arrays, order, nullptr));
  }
  std::vector<ULong> ids = FillSubsets(built, arrays, order, materials);
  mesh = built;
  subsetIds = std::move(ids);
  return true;
}

}  // namespace Varnoth::Voxadel
