// A mesh of its own per piece, for the material preview and for painting: the piece's faces over
// vertices and texture coordinates of its own, numbered by first use in piece order (so vertex 0 is
// the first corner of the piece's first face), all in subset 0, whose material the painter finds by
// the name "soMaterial".
#include <vector>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "fabric/Fabric.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kMeshBufferClass = 704804;
constexpr std::uint32_t kNoLocal = 0xFFFFFFFFu;

// Render-mesh indices to a piece's own, in order of first use. The table is sized to the render
// mesh once and cleared entry by entry after each piece, so building every piece costs the size of
// the mesh, not the size times the pieces.
class CLocalNumbering {
public:
  explicit CLocalNumbering(std::size_t size) : m_local(size, kNoLocal) {}

  // The local index of the render index, given the next one on first use.
  std::uint32_t Local(std::uint32_t index) {
    if (index >= m_local.size()) m_local.resize(static_cast<std::size_t>(index) + 1, kNoLocal);
    if (m_local[index] == kNoLocal) {
      m_local[index] = static_cast<std::uint32_t>(m_used.size());
      m_used.push_back(index);
    }
    return m_local[index];
  }
  // The render indices, in local order.
  const std::vector<std::uint32_t>& Used() const { return m_used; }
  void Reset() {
    for (std::uint32_t index : m_used) m_local[index] = kNoLocal;
    m_used.clear();
  }

private:
  std::vector<std::uint32_t> m_local;
  std::vector<std::uint32_t> m_used;
};

struct LocalFace {
  Voxadel::MeshFace corners;
  Voxadel::MeshTexFace texCorners;
};

class CPieceMeshBuilder {
public:
  explicit CPieceMeshBuilder(Voxadel::IMeshBuffer& mesh)
      : m_mesh(mesh), m_vertices(mesh.GetNumVertices()), m_texCoords(0) {}

  // The built mesh of the faces; empty, and logged, when it has too many vertices to be built.
  AutoPtr<Voxadel::CSimpleMesh> Build(ULong piece, const ULong* begin, const ULong* end) {
    m_vertices.Reset();
    m_texCoords.Reset();
    std::vector<LocalFace> faces;
    faces.reserve(static_cast<std::size_t>(end - begin));
    for (const ULong* face = begin; face != end; ++face) faces.push_back(Number(*face));

    AutoPtr<Voxadel::IMeshBuffer> temporary(Core::CreateObjectByImplID(kMeshBufferClass));
    if (temporary == nullptr) Raise(Format("The fabric's piece meshes need the mesh buffer (class %u)", kMeshBufferClass));
    Fill(*temporary, faces);
    temporary->SetMaterialName(0, CFabric::kPieceMeshMaterialName);
    if (!temporary->Update(false)) LogUnbuilt(piece, temporary->GetNumVertices());
    AutoPtr<Voxadel::IMeshHolder> holder(AutoPtr<ICommon>(temporary->GetBuiltObject()));
    if (holder == nullptr) Raise("The mesh buffer's built object holds no mesh");
    return AutoPtr<Voxadel::CSimpleMesh>(holder->GetMesh());
  }

private:
  // Corners in order: each corner's vertex first, then its texture coordinate.
  LocalFace Number(ULong face) {
    const Voxadel::MeshFace corners = m_mesh.GetFace(face);
    const Voxadel::MeshTexFace texCorners = m_mesh.GetTexFace(0, face);
    LocalFace local;
    for (int k = 0; k < 3; ++k) {
      local.corners.v[k] = m_vertices.Local(corners.v[k]);
      local.texCorners.v[k] = m_texCoords.Local(texCorners.v[k]);
    }
    return local;
  }

  // Counts are handed over whole, however many vertices the piece has.
  void Fill(Voxadel::IMeshBuffer& temporary, const std::vector<LocalFace>& faces) {
    const std::vector<std::uint32_t>& vertices = m_vertices.Used();
    temporary.SetNumVertices(static_cast<ULong>(vertices.size()), 0);
    for (ULong v = 0; v < vertices.size(); ++v) temporary.SetVertex(v, m_mesh.GetVertex(vertices[v]));
    const std::vector<std::uint32_t>& texCoords = m_texCoords.Used();
    temporary.SetNumTexChannels(1);
    temporary.SetNumTexCoords(0, static_cast<ULong>(texCoords.size()));
    for (ULong t = 0; t < texCoords.size(); ++t) temporary.SetTexCoord(0, t, m_mesh.GetTexCoord(0, texCoords[t]));
    temporary.SetNumFaces(static_cast<ULong>(faces.size()), 0);
    for (ULong f = 0; f < faces.size(); ++f) {
      temporary.SetFace(f, faces[f].corners);
      temporary.SetTexFace(0, f, faces[f].texCorners);
    }
  }

  static void LogUnbuilt(ULong piece, ULong vertices) {
    if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
      logger->Log(ILogger::eMsgError, "Mirevo",
                  "CFabric: the mesh of piece %u (%u vertices) cannot be built (at most 65536 vertices); it stays empty",
                  piece, vertices);
    }
  }

  Voxadel::IMeshBuffer& m_mesh;
  CLocalNumbering m_vertices;
  CLocalNumbering m_texCoords;
};

}  // namespace

// Dropped after each search that found faces; rebuilt on demand.
void CFabric::ResetPieceMeshes() {
  m_pieceMeshes.clear();
  m_pieceMeshes.resize(m_numPieces);
}

void CFabric::BuildPieceMeshes() {
  CPieceMeshBuilder builder(*m_mesh);
  for (ULong p = 0; p < m_pieceMeshes.size(); ++p)
    m_pieceMeshes[p] = builder.Build(p, m_pieces.Begin(p), m_pieces.End(p));
}

// A piece the last search did not find (a new fabric's piece 0) has no faces: its mesh is empty.
CFabric::CSimpleMesh* CFabric::GetPieceMesh(ULong piece) {
  if (piece >= m_pieceMeshes.size())
    Raise(Format("CFabric: piece %u is past the %u there are", piece, static_cast<ULong>(m_pieceMeshes.size())));
  if (m_pieceMeshes[piece] == nullptr)
    m_pieceMeshes[piece] = CPieceMeshBuilder(*m_mesh).Build(piece, m_pieces.Begin(piece), m_pieces.End(piece));
  return m_pieceMeshes[piece];
}

}  // namespace Mirevo
