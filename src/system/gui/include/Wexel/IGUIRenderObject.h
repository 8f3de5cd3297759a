#pragma once
// What turns one GUI grob into a screen quad: its material and its four vertices and six indices.
#include <cstdint>

#include "BaseObject.h"
#include "Render/IMaterialResource.h"

namespace Varnoth::Wexel {

// The GUI's vertex: screen pixels, already transformed, and a texture coordinate.
struct GUIVertex {
  float x, y, z, rhw;
  float u, v;
};
static_assert(sizeof(GUIVertex) == 24);
using GUIIndex = std::uint16_t;

class IGUIRenderObject : public ICommon {
public:
  static constexpr Long iid = 921509;

  // [4] The material of the quad, no reference added; null when there is none.
  virtual Render::IMaterialResource* GetMaterial() = 0;
  // Writes the quad at the cursors, advances them, and answers the next vertex number.
  virtual ULong FillBuffers(GUIVertex*& vertices, GUIIndex*& indices, ULong firstVertex) = 0;
  virtual ULong GetNumVertices() = 0;
  virtual ULong GetNumIndices() = 0;

protected:
  ~IGUIRenderObject() = default;
};

}  // namespace Varnoth::Wexel
