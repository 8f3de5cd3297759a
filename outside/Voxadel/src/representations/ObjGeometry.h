#pragma once
// Reading a representation's geometry, a subset of the OBJ text format (GrobFiles.md beside the
// library): positions, texture coordinates, the material that the following faces belong to, and
// triangles naming a position and a texture coordinate at each corner.
#include <string>
#include <vector>

#include "Math/Point.h"
#include "Voxadel/IMeshBuffer.h"

namespace Varnoth::Voxadel {

struct ObjGeometry {
  std::vector<Math::CPoint3f> positions;
  std::vector<Math::CPoint3f> texCoords;
  std::vector<MeshFace> faces;        // 0-based; subset = the index of the material's name
  std::vector<MeshTexFace> texFaces;  // one per face
};

// `subsetNames` are the materials that `usemtl` may name, in subset order; faces before any
// `usemtl` go to subset 0. An error naming the file and line for anything else: an unknown
// statement or material, a number that does not parse or is not finite, a corner naming a
// position or texture coordinate not given before it, more of anything than the limits allow.
ObjGeometry ReadObjGeometry(const std::string& file, const std::string& text, const std::vector<std::string>& subsetNames);

}  // namespace Varnoth::Voxadel
