/*
 * Turns a mesh buffer's separately indexed positions, colours and texture coordinates into a mesh
 * with a single index per corner. The faces are validated and sorted by subset, then CCornerSplit
 * walks their corners in that order and decides which built vertex each one uses, adding copies
 * where looks differ. Vertices, indices and subset ranges are then filled from the same face
 * order, which is what makes the ranges match the indices. The result is assembled in a local mesh
 * and handed over once complete.
 */
#include "meshes/MeshBufferBuild.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace Varnoth::Voxadel {

namespace {

// The most vertices 16-bit indices can name.
constexpr std::size_t kMaxBuiltVertices = 0x10000;
// Opaque white in the packed 0xAARRGGBB form; with the colour channel on, it stays on vertices
// that no face corner uses.
constexpr ULong kUnusedVertexColor = 0xFFFFFFFFu;
// A corner's colour or texture coordinate when its channel is off.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// The later steps index the arrays without checks of their own, so each corner is verified here.
// Colour and coordinate indexes are tested only while their channel is on, since LookOf ignores
// them otherwise. A buffer without faces passes and builds to vertices with no indices or subsets.
bool FacesAreWhole(const CMeshBufferArrays& arrays) {
  const std::size_t vertices = arrays.vertices.size();
  const std::size_t colors = arrays.colors.size();
  const std::size_t texCoords = arrays.texCoords.size();
  for (std::size_t f = 0; f < arrays.faces.size(); ++f) {
    for (int corner = 0; corner < 3; ++corner) {
      if (arrays.faces[f].v[corner] >= vertices) return false;
      if (arrays.hasColorChannel && arrays.colorFaces[f][corner] >= colors) return false;
      if (arrays.hasTexChannel && arrays.texFaces[f].v[corner] >= texCoords) return false;
    }
  }
  return true;
}

// The faces in drawn order: by subset, ascending, each subset's faces in their own order.
std::vector<std::size_t> DrawnOrder(const std::vector<MeshFace>& faces) {
  std::vector<std::size_t> order(faces.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The sort must be stable to keep the faces' order within a subset: subsets 3, 1, 3, 1 for faces
  // 0 to 3 give the order 1, 3, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return faces[a].subset < faces[b].subset; });
  return order;
}

// What a face gives one of its corners besides the position: its colour and texture coordinate
// (kNone for a channel that is off).
struct CornerLook {
  std::uint32_t color = kNone;
  std::uint32_t texCoord = kNone;
  bool operator==(const CornerLook&) const = default;
};

// A channel that is off gives kNone to all corners alike, so it can never cause a split; with both
// channels off no vertex is copied.
CornerLook LookOf(const CMeshBufferArrays& arrays, std::size_t face, int corner) {
  return {arrays.hasColorChannel ? arrays.colorFaces[face][corner] : kNone,
          arrays.hasTexChannel ? arrays.texFaces[face].v[corner] : kNone};
}

// Identifies a copy by its source vertex and look, so corners that agree on both share one copy.
struct CopyKey {
  std::uint32_t vertex;
  CornerLook look;
  bool operator==(const CopyKey&) const = default;
};
// Different keys may mix to the same value, since the shifted parts overlap; this costs time but
// not correctness, because the map still compares whole keys.
struct CopyKeyHash {
  std::size_t operator()(const CopyKey& key) const {
    const std::uint64_t mixed = (std::uint64_t{key.vertex} << 32) ^ (std::uint64_t{key.look.color} << 16) ^ key.look.texCoord;
    return std::hash<std::uint64_t>()(mixed);
  }
};

// The built vertices with their colours and texture coordinates, and the built vertex of each face
// corner.
class CCornerSplit {
public:
  // Begins with one built vertex for each vertex of the buffer, under the same number and with
  // itself as source. Vertices that no face uses therefore stay in the built mesh too, and copies
  // can only be appended after them.
  explicit CCornerSplit(const CMeshBufferArrays& arrays)
      : m_arrays(arrays),
        m_positions(arrays.vertices),
        m_sources(arrays.vertices.size()),
        m_colors(arrays.vertices.size(), kUnusedVertexColor),
        m_texCoords(arrays.vertices.size(), Math::CPoint3f{0, 0, 0}),
        m_lookAt(arrays.vertices.size()),
        m_looked(arrays.vertices.size(), false) {
    std::iota(m_sources.begin(), m_sources.end(), std::uint32_t{0});
  }

  // Gives the built vertex for one corner. With four vertices, corners that ask for vertex 2 with
  // looks A, B, A, B get 2, 4, 2, 4: A is met first and stays at 2, B gets a copy at 4, and later
  // requests find both again.
  std::uint32_t VertexFor(std::uint32_t vertex, const CornerLook& look) {
    if (!m_looked[vertex]) {
      m_looked[vertex] = true;
      m_lookAt[vertex] = look;
      Paint(vertex, look);
    }
    if (m_lookAt[vertex] == look) return vertex;
    // The size is read before anything is appended, so it is the number the new copy will have. An
    // existing entry keeps its number and nothing is appended.
    auto [found, added] = m_copies.try_emplace(CopyKey{vertex, look}, static_cast<std::uint32_t>(m_positions.size()));
    if (added) {
      // The four arrays grow together so that one built number indexes them all, and they must
      // grow before Paint writes to the new entry.
      m_positions.push_back(m_arrays.vertices[vertex]);
      m_sources.push_back(vertex);
      m_colors.push_back(kUnusedVertexColor);
      m_texCoords.push_back({0, 0, 0});
      Paint(found->second, look);
    }
    return found->second;
  }

  const std::vector<Math::CPoint3f>& Positions() const { return m_positions; }
  // The buffer's vertex that built vertex v stands for.
  std::uint32_t SourceOf(std::size_t v) const { return m_sources[v]; }
  const std::vector<ULong>& Colors() const { return m_colors; }
  const std::vector<Math::CPoint3f>& TexCoords() const { return m_texCoords; }

private:
  // A kNone part leaves the default in place: white for the colour, (0, 0, 0) for the coordinate.
  void Paint(std::uint32_t built, const CornerLook& look) {
    if (look.color != kNone) m_colors[built] = m_arrays.colors[look.color];
    if (look.texCoord != kNone) m_texCoords[built] = m_arrays.texCoords[look.texCoord];
  }

  const CMeshBufferArrays& m_arrays;
  std::vector<Math::CPoint3f> m_positions;
  std::vector<std::uint32_t> m_sources;
  std::vector<ULong> m_colors;
  std::vector<Math::CPoint3f> m_texCoords;
  std::vector<CornerLook> m_lookAt;  // the look kept at the buffer's own vertex
  std::vector<bool> m_looked;
  std::unordered_map<CopyKey, std::uint32_t, CopyKeyHash> m_copies;
};

// Walking the faces in drawn order decides which look counts as the first met for a vertex. The
// corners of the face at place n in that order land at 3n to 3n + 2, which FillSubsets relies on
// for its ranges.
std::vector<std::uint32_t> CornerVertices(const CMeshBufferArrays& arrays, const std::vector<std::size_t>& order,
                                          CCornerSplit& split) {
  std::vector<std::uint32_t> corners;
  corners.reserve(order.size() * 3);
  for (std::size_t f : order)
    for (int corner = 0; corner < 3; ++corner)
      corners.push_back(split.VertexFor(arrays.faces[f].v[corner], LookOf(arrays, f, corner)));
  return corners;
}

// The vertex count and the channels are set up before the loop writes into them. Normals are
// looked up through SourceOf because vertexNormals has no entries for the copies.
void FillVertices(CSimpleMesh& mesh, const CMeshBufferArrays& arrays, const std::vector<Math::CPoint3f>& vertexNormals,
                  const CCornerSplit& split) {
  const std::vector<Math::CPoint3f>& positions = split.Positions();
  mesh.SetNumVertices(static_cast<ULong>(positions.size()));
  mesh.SetHasNormals(true);
  if (arrays.hasColorChannel) mesh.SetNumColorChannels(1);
  if (arrays.hasTexChannel) mesh.SetNumTexCoordChannels(1);
  for (ULong v = 0; v < positions.size(); ++v) {
    mesh.SetVertex(v, positions[v]);
    const Math::CPoint3f& normal = vertexNormals[split.SourceOf(v)];
    mesh.SetNormal(v, {-normal.x, -normal.y, -normal.z});
    if (arrays.hasColorChannel) mesh.SetColor(0, v, split.Colors()[v]);
    if (arrays.hasTexChannel) mesh.SetTexCoord(0, v, split.TexCoords()[v]);
  }
}

// The narrowing loses nothing, as the build has already refused more than 65536 vertices, which
// leaves 65535 as the highest index.
void FillIndices(CSimpleMesh& mesh, const std::vector<std::uint32_t>& corners) {
  mesh.SetNumIndices(static_cast<ULong>(corners.size()));
  for (ULong i = 0; i < corners.size(); ++i) mesh.SetIndex(i, static_cast<std::uint16_t>(corners[i]));
}

// One built subset per run of faces of one subset, in drawn order.
std::vector<ULong> FillSubsets(CSimpleMesh& mesh, const CMeshBufferArrays& arrays,
                               const std::vector<std::size_t>& order, const SubsetLooks& looks) {
  std::vector<ULong> subsetIds;
  for (std::size_t first = 0; first < order.size();) {
    const ULong id = arrays.faces[order[first]].subset;
    std::size_t end = first;
    while (end < order.size() && arrays.faces[order[end]].subset == id) ++end;
    // A subset without a stored look is built with a null material and an empty name; find is used
    // so that no entry is added to the looks.
    auto found = looks.find(id);
    const SubsetLook none;
    const SubsetLook& look = found != looks.end() ? found->second : none;
    // Ranges count indices, three per face: three faces of subset 1 followed by two of subset 4
    // give the ranges (0, 9) and (9, 6). The base vertex is 0 because the indices already name
    // built vertices directly.
    mesh.SetMaterial(static_cast<ULong>(subsetIds.size()), look.material, static_cast<ULong>(first * 3),
                     static_cast<ULong>((end - first) * 3), 0, look.name.c_str());
    subsetIds.push_back(id);
    first = end;
  }
  return subsetIds;
}

}  // namespace

bool BuildSimpleMesh(const CMeshBufferArrays& arrays, const std::vector<Math::CPoint3f>& vertexNormals,
                     const SubsetLooks& looks, CSimpleMesh& mesh, std::vector<ULong>& subsetIds) {
  // The early count check spares the split when the buffer's own vertices are already too many;
  // the check after the split catches the copies.
  if (!FacesAreWhole(arrays) || arrays.vertices.size() > kMaxBuiltVertices) return false;
  const std::vector<std::size_t> order = DrawnOrder(arrays.faces);
  CCornerSplit split(arrays);
  const std::vector<std::uint32_t> corners = CornerVertices(arrays, order, split);
  if (split.Positions().size() > kMaxBuiltVertices) return false;
  // Filling a local mesh leaves the caller's mesh and subset ids untouched if a step raises. Both
  // are replaced at the end, because the ids are used as indexes into the mesh's subsets.
  CSimpleMesh built;
  FillVertices(built, arrays, vertexNormals, split);
  FillIndices(built, corners);
  std::vector<ULong> ids = FillSubsets(built, arrays, order, looks);
  mesh = built;
  subsetIds = std::move(ids);
  return true;
}

}  // namespace Varnoth::Voxadel
