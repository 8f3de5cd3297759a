#pragma once
// What a render client draws with, inside its RenderPrimitives: the vertex and index buffers the
// client handed over, with the states of the pass being drawn.
#include "BaseObject.h"

namespace Varnoth::Render {

enum PrimitiveType : ULong {
  ePointList = 1,
  eLineList = 2,
  eLineStrip = 3,
  eTriangleList = 4,
  eTriangleStrip = 5,
  eTriangleFan = 6,
};

class IRenderSystemRasterizer : public ICommon {
public:
  static constexpr Long iid = 418808;

  // Indices from `startIndex` name vertices `baseVertex` + index; `minIndex` and `vertexCount`
  // bound the vertices used.
  virtual void DrawIndexedPrimitive(ULong type, Long baseVertex, ULong minIndex, ULong vertexCount,
                                    ULong startIndex, ULong primitiveCount) = 0;

protected:
  ~IRenderSystemRasterizer() = default;
};

}  // namespace Varnoth::Render
