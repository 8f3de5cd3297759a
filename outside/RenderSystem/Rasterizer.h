#pragma once
// What a client draws with in RenderPrimitives: the buffers it handed over for the pass being drawn.
#include "Render/IRenderSystemRasterizer.h"
#include "buffers/MultiRenderBuffer.h"

namespace Varnoth::Render {

class CDrawSpace;
class CPassBinder;

class CRasterizer : public CObject<CBaseObject, IRenderSystemRasterizer> {
public:
  // Each draw takes its program from the binder's pass and places its vertices by the space.
  CRasterizer(CPassBinder& binder, const CDrawSpace& space) : m_binder(binder), m_space(space) {}
  const char* GetName() override { return "Rasterizer"; }

  // The buffers of the client being drawn; either may be null, and then drawing is an error.
  void SetBuffers(IMultiRenderBuffer* vertices, IRenderBuffer* indices);

  // Indices naming vertices outside the streams, or lying past the index buffer, are an error, not
  // a read past the buffers.
  void DrawIndexedPrimitive(ULong type, Long baseVertex, ULong minIndex, ULong vertexCount, ULong startIndex,
                            ULong primitiveCount) override;

protected:
  ~CRasterizer() override = default;

private:
  void CheckIndices(const CRenderBuffer& indices, Long baseVertex, ULong startIndex, ULong indexCount) const;

  CPassBinder& m_binder;
  const CDrawSpace& m_space;
  CMultiRenderBuffer* m_vertices = nullptr;  // not counted: the client holds them while it draws
  CRenderBuffer* m_indices = nullptr;
};

}  // namespace Varnoth::Render
