#pragma once
// Building a mesh buffer's arrays into a simple mesh that draws them.
//
// Vertex v of the buffer is vertex v of the built mesh. Where the faces give a vertex more than one
// (colour, texture coordinate) pair, the first pair met (faces in drawn order) stays at v and each
// other pair gets a copy of the vertex of its own, placed after the buffer's vertices. The indices
// run through the faces grouped by subset, ascending, keeping the faces' order within a subset;
// each subset that has faces becomes one subset of the built mesh over its range of indices,
// carrying that subset's material and name.
//
// Every built vertex carries the normal of the buffer's vertex it stands for, reversed: the space is
// left-handed, so a face wound counter-clockwise as seen from its front has (v1 - v0) x (v2 - v0)
// pointing out of its back, and the drawn normal points out of the side the face is seen and lit
// from.
#include <map>
#include <string>
#include <vector>

#include "Render/IMaterialResource.h"
#include "Voxadel/SimpleMesh.h"
#include "meshes/MeshBufferArrays.h"

namespace Varnoth::Voxadel {

// What a subset is drawn with, and the name its built subset carries.
struct SubsetLook {
  AutoPtr<Render::IMaterialResource> material;
  std::string name;
};
using SubsetLooks = std::map<ULong, SubsetLook>;

// Builds into `mesh`, and into `subsetIds` the buffer's subset that each built subset draws;
// `vertexNormals` are the buffer's, one per vertex. False, with both left as they were, when a face
// names a vertex, colour or texture coordinate that does not exist or the mesh needs more vertices
// than 16-bit indices reach.
bool BuildSimpleMesh(const CMeshBufferArrays& arrays, const std::vector<Math::CPoint3f>& vertexNormals,
                     const SubsetLooks& looks, CSimpleMesh& mesh, std::vector<ULong>& subsetIds);

}  // namespace Varnoth::Voxadel
