/*
 * Turns a scene item into flat arrays of positions and triangle corners for collision work. An
 * item that offers a mesh buffer is read through it, otherwise through the simple mesh that it
 * holds. Reading copies the indices unchecked; a separate check raises an error for a face that
 * names a vertex past the end.
 */
#include "colliders/ColliderMeshes.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/SimpleMesh.h"

namespace Mirevo {

namespace {

using namespace Varnoth;

void AddVertex(CItemMesh& mesh, const Math::CPoint3f& p) { mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z}); }

CItemMesh ReadMeshBuffer(Voxadel::IMeshBuffer& buffer) {
  CItemMesh mesh;
  const ULong vertices = buffer.GetNumVertices(), faces = buffer.GetNumFaces();
  mesh.positions.reserve(3 * std::size_t(vertices));
  for (ULong vertex = 0; vertex < vertices; ++vertex) AddVertex(mesh, buffer.GetVertex(vertex));
  mesh.triangles.reserve(3 * std::size_t(faces));
  for (ULong face = 0; face < faces; ++face) {
    const Voxadel::MeshFace corners = buffer.GetFace(face);
    mesh.triangles.insert(mesh.triangles.end(), {corners.v[0], corners.v[1], corners.v[2]});
  }
  return mesh;
}

CItemMesh ReadSimpleMesh(const Voxadel::CSimpleMesh& simple) {
  CItemMesh mesh;
  mesh.positions.reserve(3 * std::size_t(simple.GetNumVertices()));
  for (ULong vertex = 0; vertex < simple.GetNumVertices(); ++vertex) AddVertex(mesh, simple.GetVertex(vertex));
  // Rounds down to whole triangles: of 8 indices, 6 are read and the last two are left out.
  const ULong corners = simple.GetNumIndices() / 3 * 3;
  mesh.triangles.reserve(corners);
  for (ULong corner = 0; corner < corners; ++corner) mesh.triangles.push_back(simple.GetIndex(corner));
  return mesh;
}

}  // namespace

// Empty for a null item, for one that offers neither interface and for a holder without a mesh.
std::optional<CItemMesh> ReadItemMesh(ICommon* item) {
  if (item == nullptr) return std::nullopt;
  if (auto* buffer = static_cast<Voxadel::IMeshBuffer*>(item->GetInterface(Voxadel::IMeshBuffer::iid)))
    return ReadMeshBuffer(*buffer);
  auto* holder = static_cast<Voxadel::IMeshHolder*>(item->GetInterface(Voxadel::IMeshHolder::iid));
  if (holder == nullptr || holder->GetMesh() == nullptr) return std::nullopt;
  return ReadSimpleMesh(*holder->GetMesh());
}

void CheckFaces(const Colliders::CMeshArrays& mesh, const std::string& whose) {
  const auto face = Colliders::FirstFaceOutOfRange(mesh);
  if (!face) return;
  std::uint32_t vertex = 0;
  // At least one corner of this face is out of range, so the largest surely is: corners 4, 9 and 2
  // with 8 vertices report vertex 9.
  for (int corner = 0; corner < 3; ++corner) vertex = std::max(vertex, mesh.triangles[3 * *face + corner]);
  Raise((whose + ": face " + std::to_string(*face) + " names vertex " + std::to_string(vertex) +
         " past the vertex count " + std::to_string(mesh.VertexCount()))
            .c_str());
}

}  // namespace Mirevo
