#include "Rasterizer.h"

#include <epoxy/gl.h>

#include <cstring>

#include "ErrorHandler.h"

namespace Varnoth::Render {

void CRasterizer::SetBuffers(IMultiRenderBuffer* vertices, IRenderBuffer* indices) {
  m_vertices = vertices != nullptr ? dynamic_cast<CMultiRenderBuffer*>(vertices) : nullptr;
  if (vertices != nullptr && m_vertices == nullptr) Raise("The multi render buffer was not made by this render system");
  m_indices = indices != nullptr ? &OwnBuffer(indices) : nullptr;
}

void CRasterizer::DrawIndexedPrimitive(ULong type, Long baseVertex, ULong, ULong, ULong startIndex, ULong primitiveCount) {
  if (type != eTriangleList) Raise(Format("Primitive type %u is not drawn (triangle lists, 4, are)", type));
  if (m_vertices == nullptr || m_indices == nullptr) Raise("A client draws without a vertex or an index buffer");
  if (m_indices->IsLocked()) Raise("A client draws with its index buffer still locked");
  if (primitiveCount == 0) return;
  ULong indexCount = primitiveCount * 3;
  if (primitiveCount > m_indices->GetElementCount() / 3 || startIndex > m_indices->GetElementCount() - indexCount)
    Raise(Format("%u triangles from index %u go past the %u indices of the buffer", primitiveCount, startIndex,
                 m_indices->GetElementCount()));
  CheckIndices(*m_indices, baseVertex, startIndex, indexCount);
  m_vertices->BindForDraw(*m_indices);
  // Inputs no stream feeds read as in a vertex without them: white, coordinates 0.
  if (!m_vertices->Feeds(eAttribColor)) glVertexAttrib4f(eAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
  for (unsigned set = eAttribTexCoord0; set < eAttribCount; ++set)
    if (!m_vertices->Feeds(set)) glVertexAttrib4f(set, 0.0f, 0.0f, 0.0f, 1.0f);
  glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2), baseVertex);
  glBindVertexArray(0);
}

void CRasterizer::CheckIndices(const CRenderBuffer& indices, Long baseVertex, ULong startIndex, ULong indexCount) const {
  ULong vertices = m_vertices->VerticesFrom(0);
  const std::uint8_t* memory = indices.GetMemory() + static_cast<std::size_t>(startIndex) * 2;
  for (ULong i = 0; i < indexCount; ++i) {
    std::uint16_t index = 0;
    std::memcpy(&index, memory + i * 2, 2);
    long long vertex = static_cast<long long>(index) + baseVertex;
    if (vertex < 0 || vertex >= static_cast<long long>(vertices))
      Raise(Format("Index %u names vertex %lld; the vertex streams hold %u", startIndex + i, vertex, vertices));
  }
}

}  // namespace Varnoth::Render
