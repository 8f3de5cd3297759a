/*
 * Records which vertex buffers feed which shader inputs in a vertex array object, so that a draw
 * binds one object instead of setting up each attribute. Streams are set first, Finish turns them
 * into GL state, and BindForDraw refuses to go on until that has happened; changing a stream asks
 * for Finish again. The vertex array belongs to the context that made it, whose generation is
 * checked before use.
 */
#include "buffers/MultiRenderBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <limits>

#include "ErrorHandler.h"
#include "device/ContextGeneration.h"

namespace Varnoth::Render {

CRenderBuffer& OwnBuffer(IRenderBuffer* buffer) {
  auto* own = buffer != nullptr ? dynamic_cast<CRenderBuffer*>(buffer) : nullptr;
  if (own == nullptr) Raise("The render buffer was not made by this render system");
  return *own;
}

CMultiRenderBuffer::~CMultiRenderBuffer() {
  if (IsContextCurrent(m_context)) glDeleteVertexArrays(1, &m_vertexArray);
}

void CMultiRenderBuffer::SetStreamCount(ULong count) {
  // Streams that stay within the new count keep their buffers; added ones are empty until
  // SetStream, and Finish rejects them.
  m_streams.resize(count);
  m_finished = false;
}

void CMultiRenderBuffer::SetStream(ULong index, IRenderBuffer* buffer, ULong offset, ULong stride) {
  if (index >= m_streams.size())
    Raise(Format("Stream %u set on a multi render buffer of %u streams", index, static_cast<ULong>(m_streams.size())));
  CRenderBuffer& own = OwnBuffer(buffer);
  if (own.GetLayout().index) Raise("An index buffer cannot be a vertex stream");
  m_streams[index] = {AutoPtr<CRenderBuffer>(&own), offset, stride != 0 ? stride : own.GetLayout().stride};
  m_finished = false;
}

void CMultiRenderBuffer::Finish() {
  if (m_vertexArray != 0 && !IsContextCurrent(m_context)) Raise("A multi render buffer is used after its render system's context went");
  for (const Stream& stream : m_streams)
    if (stream.buffer != nullptr) stream.buffer->RequireContext();
  if (m_vertexArray == 0) {
    glGenVertexArrays(1, &m_vertexArray);
    m_context = CurrentContextGeneration();
  }
  glBindVertexArray(m_vertexArray);
  // A second Finish reuses the same vertex array, so inputs enabled by the earlier streams must be
  // switched off first.
  for (unsigned location = 0; location < eAttribCount; ++location) glDisableVertexAttribArray(location);
  m_fedLocations = 0;
  m_untransformed = false;
  for (std::size_t i = 0; i < m_streams.size(); ++i) {
    const Stream& stream = m_streams[i];
    if (stream.buffer == nullptr) Raise(Format("Stream %u of the multi render buffer was never set", static_cast<ULong>(i)));
    // glVertexAttribPointer records the buffer bound at that moment, so each stream's buffer is
    // bound before its elements are placed.
    glBindBuffer(GL_ARRAY_BUFFER, stream.buffer->GetGLBuffer());
    for (const CPlacedElement& element : stream.buffer->GetLayout().elements) {
      // The stream's offset and the element's add up in bytes: a colour at 16 in a stream starting
      // at 40 is read from 56.
      std::uintptr_t start = stream.offset + element.offset;
      glEnableVertexAttribArray(element.location);
      glVertexAttribPointer(element.location, element.components, element.glType, element.normalised,
                            static_cast<GLsizei>(stream.stride), reinterpret_cast<const void*>(start));
      m_fedLocations |= 1u << element.location;
      if (element.usage == eUsagePosition) m_untransformed = true;
    }
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  m_finished = true;
}

void CMultiRenderBuffer::BindForDraw(CRenderBuffer& indices) {
  if (!m_finished) Raise("A multi render buffer is drawn before Finish");
  if (!IsContextCurrent(m_context)) Raise("A multi render buffer is used after its render system's context went");
  indices.RequireContext();
  glBindVertexArray(m_vertexArray);
  // The index buffer binding is part of the vertex array's state, so the vertex array has to be
  // bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.GetGLBuffer());
}

// The shortest stream decides. 100 elements of 20 bytes, read from offset 40 with stride 20, hold
// (2000 - 40) / 20 = 98 vertices, and a base vertex of 10 leaves 88. A negative base skips
// nothing. The streams must all be set.
ULong CMultiRenderBuffer::VerticesFrom(Long baseVertex) const {
  ULong fewest = std::numeric_limits<ULong>::max();
  for (const Stream& stream : m_streams) {
    ULong bytes = stream.buffer->GetElementCount() * stream.buffer->GetLayout().stride;
    ULong count = bytes > stream.offset ? (bytes - stream.offset) / stream.stride : 0;
    ULong skipped = baseVertex > 0 ? static_cast<ULong>(baseVertex) : 0;
    fewest = std::min(fewest, count > skipped ? count - skipped : 0);
  }
  return fewest;
}

}  // namespace Varnoth::Render
