#pragma once
// What a mesh buffer holds before it is built: vertices, faces, and its colour channel (the
// colours and, per face, the colour of each corner). The channel is built into the drawn mesh only
// while it is switched on.
#include <array>
#include <cstdint>
#include <vector>

#include "Math/Point.h"
#include "Voxadel/IMeshBuffer.h"

namespace Varnoth::Voxadel {

using ColorFace = std::array<std::uint32_t, 3>;

struct CMeshBufferArrays {
  std::vector<Math::CPoint3f> vertices;
  std::vector<MeshFace> faces;
  bool hasColorChannel = false;
  std::vector<ULong> colors;           // packed 0xAARRGGBB
  std::vector<ColorFace> colorFaces;  // one per face
};

}  // namespace Varnoth::Voxadel
