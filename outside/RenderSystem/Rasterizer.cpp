/*
 * Draws a client's indexed primitives with the pass last applied to the binder. The render system
 * hands over the client's buffers through SetBuffers before the client calls DrawIndexedPrimitive,
 * and takes them back with nulls after the last pass. A draw checks its type, buffers and index
 * range first, so a refused one raises before any GL state changes. Then the binder prepares the
 * program, the streams are bound and GL draws.
 */
#include "Rasterizer.h"

#include <epoxy/gl.h>

#include <cstring>

#include "ErrorHandler.h"
#include "effects/PassBinder.h"
#include "frame/DrawSpace.h"

namespace Varnoth::Render {
namespace {

// How many indices n primitives of a type take: perPrimitive * n + shared.
struct CPrimitiveKind {
  GLenum mode;
  ULong perPrimitive;
  ULong shared;
};

const CPrimitiveKind* KindOf(ULong type) {
  static const CPrimitiveKind kinds[] = {
      {GL_POINTS, 1, 0},        {GL_LINES, 2, 0},          {GL_LINE_STRIP, 1, 1},
      {GL_TRIANGLES, 3, 0},     {GL_TRIANGLE_STRIP, 1, 2}, {GL_TRIANGLE_FAN, 1, 2},
  };
  // The table follows the order of the type values, so type 1 reads row 0 and type 6 row 5.
  if (type < ePointList || type > eTriangleFan) return nullptr;
  return &kinds[type - ePointList];
}

}  // namespace

void CRasterizer::SetBuffers(IMultiRenderBuffer* vertices, IRenderBuffer* indices) {
  m_vertices = vertices != nullptr ? dynamic_cast<CMultiRenderBuffer*>(vertices) : nullptr;
  if (vertices != nullptr && m_vertices == nullptr) Raise("The multi render buffer was not made by this render system");
  m_indices = indices != nullptr ? &OwnBuffer(indices) : nullptr;
}

void CRasterizer::DrawIndexedPrimitive(ULong type, Long baseVertex, ULong, ULong, ULong startIndex, ULong primitiveCount) {
  const CPrimitiveKind* kind = KindOf(type);
  if (kind == nullptr) Raise(Format("Primitive type %u is not drawn (1 point list to 6 triangle fan are)", type));
  if (m_vertices == nullptr || m_indices == nullptr) Raise("A client draws without a vertex or an index buffer");
  if (m_indices->IsLocked()) Raise("A client draws with its index buffer still locked");
  // Must come before the count: a strip of 0 primitives would still reckon 1 * 0 + 2 = 2 indices.
  if (primitiveCount == 0) return;
  // Reckoned in 64 bits: a count near 2^32 must not wrap round into the buffer.
  const unsigned long long indexCount = 1ull * kind->perPrimitive * primitiveCount + kind->shared;
  // A strip of 4 primitives takes 1 * 4 + 2 = 6 indices; from index 10 the buffer needs at least
  // 16.
  if (1ull * startIndex + indexCount > m_indices->GetElementCount())
    Raise(Format("%u primitives of type %u from index %u go past the %u indices of the buffer", primitiveCount, type, startIndex,
                 m_indices->GetElementCount()));
  CheckIndices(*m_indices, baseVertex, startIndex, static_cast<ULong>(indexCount));
  m_binder.PrepareDraw(m_vertices->HasUntransformedPositions(), type == ePointList, m_vertices->Feeds(eAttribNormal), m_space);
  m_vertices->BindForDraw(*m_indices);
  // Inputs no stream feeds read as in a vertex without them: white, coordinates 0, a second colour
  // of opaque black.
  if (!m_vertices->Feeds(eAttribColor)) glVertexAttrib4f(eAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
  // These values belong to the context, not to the vertex array, so each draw lacking a stream
  // sets them again.
  for (unsigned set = eAttribTexCoord0; set < eAttribCount; ++set)
    if (!m_vertices->Feeds(set)) glVertexAttrib4f(set, 0.0f, 0.0f, 0.0f, 1.0f);
  // The offset is in bytes and an index takes two: start index 10 is byte 20. GL adds baseVertex
  // to each index it fetches.
  glDrawElementsBaseVertex(kind->mode, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2), baseVertex);
  glBindVertexArray(0);
}

// The bounds are enough to accept the draw; only a refused one looks for the index to name.
void CRasterizer::CheckIndices(const CRenderBuffer& indices, Long baseVertex, ULong startIndex, ULong indexCount) const {
  const long long vertices = m_vertices->VerticesFrom(0);
  const CIndexBounds bounds = indices.GetIndexBounds(startIndex, indexCount);
  // With 100 vertices and base 90, a highest index of 9 reaches vertex 99 and passes; 10 reaches
  // 100 and is refused.
  if (bounds.lowest + baseVertex >= 0 && bounds.highest + static_cast<long long>(baseVertex) < vertices) return;
  const std::uint8_t* memory = indices.GetMemory() + static_cast<std::size_t>(startIndex) * 2;
  for (ULong i = 0; i < indexCount; ++i) {
    std::uint16_t index = 0;
    std::memcpy(&index, memory + static_cast<std::size_t>(i) * 2, 2);
    long long vertex = static_cast<long long>(index) + baseVertex;
    if (vertex < 0 || vertex >= vertices)
      Raise(Format("Index %u names vertex %lld; the vertex streams hold %lld", startIndex + i, vertex, vertices));
  }
}

}  // namespace Varnoth::Render
