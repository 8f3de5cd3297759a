/*
 * Keeps a buffer's elements twice, in ordinary memory and in a GL buffer. Lock hands out a pointer
 * into the memory, and Unlock copies the locked range to GL, so writes reach a draw only after the
 * unlock. The memory copy also lets index ranges be read without asking GL.
 */
#include "buffers/RenderBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "ErrorHandler.h"
#include "device/ContextGeneration.h"

namespace Varnoth::Render {

CRenderBuffer::CRenderBuffer(ULong elementCount, const CRenderBufferLayout& layout, bool dynamic)
    : m_layout(CheckLayout(layout)), m_elementCount(elementCount), m_context(CurrentContextGeneration()) {
  std::size_t bytes = static_cast<std::size_t>(elementCount) * m_layout.stride;
  // At least one byte, so that a valid lock of an empty buffer does not return null, which means
  // failure.
  m_memory.resize(bytes > 0 ? bytes : 1);
  glGenBuffers(1, &m_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

CRenderBuffer::~CRenderBuffer() {
  if (IsContextCurrent(m_context)) glDeleteBuffers(1, &m_buffer);
}

void CRenderBuffer::RequireContext() const {
  if (!IsContextCurrent(m_context)) Raise("A render buffer is used after its render system's context went");
}

void* CRenderBuffer::Lock(ULong first, ULong count) {
  // Comparing with what is left after `first` avoids an overflowing sum: of 100 elements, 10 from
  // 90 can be locked, 11 cannot.
  if (m_locked || first > m_elementCount || count > m_elementCount - first) return nullptr;
  m_locked = true;
  m_lockFirst = first;
  m_lockCount = count;
  return m_memory.data() + static_cast<std::size_t>(first) * m_layout.stride;
}

void CRenderBuffer::Unlock() {
  if (!m_locked) Raise("Unlock of a render buffer that is not locked");
  RequireContext();
  m_locked = false;
  // Outdates the kept index bounds, which remember the count they were read at.
  ++m_unlocks;
  if (m_lockCount == 0) return;
  std::size_t offset = static_cast<std::size_t>(m_lockFirst) * m_layout.stride;
  std::size_t bytes = static_cast<std::size_t>(m_lockCount) * m_layout.stride;
  glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), m_memory.data() + offset);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

CIndexBounds CRenderBuffer::GetIndexBounds(ULong first, ULong count) const {
  if (m_keptBounds && m_keptBounds->first == first && m_keptBounds->count == count && m_keptBounds->unlocks == m_unlocks)
    return m_keptBounds->bounds;
  const std::uint8_t* memory = m_memory.data() + static_cast<std::size_t>(first) * 2;
  // Starts inverted, so the first index read replaces both ends: 7, 3, 9 end as 3 and 9.
  CIndexBounds bounds{0xFFFF, 0};
  for (ULong i = 0; i < count; ++i) {
    std::uint16_t index = 0;
    std::memcpy(&index, memory + static_cast<std::size_t>(i) * 2, 2);
    bounds.lowest = std::min(bounds.lowest, index);
    bounds.highest = std::max(bounds.highest, index);
  }
  m_keptBounds = CKeptBounds{first, count, m_unlocks, bounds};
  return bounds;
}

}  // namespace Varnoth::Render
