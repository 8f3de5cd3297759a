#pragma once
// What a mesh buffer holds before it is built: vertices, faces, its colour channel (the colours
// and, per face, the colour of each corner), its texture channel (the coordinates and, per face,
// the coordinate of each corner) and the faces' edge flags. The per-face arrays always follow the
// faces; the channels are built into the drawn mesh only while they are switched on.
#include <array>
#include <cstdint>
#include <vector>

#include "Math/Point.h"
#include "Voxadel/IMeshBuffer.h"

namespace Varnoth::Voxadel {

using ColorFace = std::array<std::uint32_t, 3>;
using EdgeFlags = std::array<std::uint8_t, 3>;

struct CMeshBufferArrays {
  std::vector<Math::CPoint3f> vertices;
  std::vector<MeshFace> faces;
  bool hasColorChannel = false;
  std::vector<ULong> colors;           // packed 0xAARRGGBB
  std::vector<ColorFace> colorFaces;  // one per face
  bool hasTexChannel = false;
  std::vector<Math::CPoint3f> texCoords;
  std::vector<MeshTexFace> texFaces;  // one per face
  bool hasEdgeFlags = false;
  std::vector<EdgeFlags> edgeFlags;  // one per face
};

}  // namespace Varnoth::Voxadel
