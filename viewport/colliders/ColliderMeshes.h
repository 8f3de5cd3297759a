#pragma once
// The meshes the colliders copy: a registered item's vertices and faces, read from its mesh buffer
// or else from the simple mesh it holds, and the check that every face names an existing vertex.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Colliders/MeshArrays.h"

namespace Mirevo {

struct CItemMesh {
  std::vector<float> positions;          // three per vertex
  std::vector<std::uint32_t> triangles;  // three per face, in the mesh's corner order

  Varnoth::Colliders::CMeshArrays Arrays() const { return {positions, triangles}; }
};

// The item's mesh: an IMeshBuffer's vertices and faces, else the vertices and 16-bit indices of an
// IMeshHolder's simple mesh. None when the item answers neither or holds no mesh.
std::optional<CItemMesh> ReadItemMesh(Varnoth::ICommon* item);

// Raises, naming `whose` mesh, the first face that names a vertex past the vertex count.
void CheckFaces(const Varnoth::Colliders::CMeshArrays& mesh, const std::string& whose);

}  // namespace Mirevo
