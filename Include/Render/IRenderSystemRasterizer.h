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
  // bound the vertices used. The primitives take n indices (point list), 2n (line list), n + 1
  // (line strip), 3n (triangle list) or n + 2 (triangle strip and fan). Indices past the buffer,
  // or naming a vertex past the streams, are an error, never a read past them.
  virtual void DrawIndexedPrimitive(ULong type, Long baseVertex, ULong minIndex, ULong vertexCount,
                                    ULong startIndex, ULong primitiveCount) = 0;

protected:
  ~IRenderSystemRasterizer() = default;
};

}  // namespace Varnoth::Render
