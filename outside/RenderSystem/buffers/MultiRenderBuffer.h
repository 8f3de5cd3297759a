#pragma once
// Vertex buffers bound as the streams of a draw: a vertex array object made at Finish.
#include <vector>

#include "Render/IRenderBuffer.h"
#include "buffers/RenderBuffer.h"

namespace Varnoth::Render {

class CMultiRenderBuffer : public CObject<CBaseObject, IMultiRenderBuffer> {
public:
  CMultiRenderBuffer() = default;
  const char* GetName() override { return "MultiRenderBuffer"; }

  void SetStreamCount(ULong count) override;
  void SetStream(ULong index, IRenderBuffer* buffer, ULong offset, ULong stride) override;
  void Finish() override;

  // Binds the vertex array with `indices` as its index buffer; an error before Finish.
  void BindForDraw(CRenderBuffer& indices);
  // Whether a stream feeds the shader input.
  bool Feeds(unsigned location) const { return (m_fedLocations & (1u << location)) != 0; }
  // Whether the positions are untransformed (world, view and projection take them to the screen)
  // rather than pre-transformed pixels.
  bool HasUntransformedPositions() const { return m_untransformed; }
  // The most vertices every stream holds from `baseVertex` on.
  ULong VerticesFrom(Long baseVertex) const;

protected:
  ~CMultiRenderBuffer() override;

private:
  struct Stream {
    AutoPtr<CRenderBuffer> buffer;
    ULong offset = 0;
    ULong stride = 0;
  };

  std::vector<Stream> m_streams;
  unsigned m_vertexArray = 0;
  unsigned m_context = 0;  // the generation of the context that made the vertex array
  unsigned m_fedLocations = 0;
  bool m_untransformed = false;
  bool m_finished = false;
};

// The render system's own buffer behind an interface pointer, or an error.
CRenderBuffer& OwnBuffer(IRenderBuffer* buffer);

}  // namespace Varnoth::Render
