#pragma once
// A vertex or index buffer: elements kept in memory, where locks write, and a GL buffer that gets
// the locked range at each unlock.
#include <cstdint>
#include <optional>
#include <vector>

#include "Render/IRenderBuffer.h"
#include "buffers/VertexLayout.h"

namespace Varnoth::Render {

struct CIndexBounds {
  std::uint16_t lowest = 0;
  std::uint16_t highest = 0;
};

class CRenderBuffer : public CObject<CBaseObject, IRenderBuffer> {
public:
  CRenderBuffer(ULong elementCount, const CRenderBufferLayout& layout, bool dynamic);
  const char* GetName() override { return "RenderBuffer"; }

  void* Lock(ULong first, ULong count) override;
  void Unlock() override;

  const CCheckedLayout& GetLayout() const { return m_layout; }
  ULong GetElementCount() const { return m_elementCount; }
  unsigned GetGLBuffer() const { return m_buffer; }
  bool IsLocked() const { return m_locked; }
  // An error once the context that made it is gone.
  void RequireContext() const;
  const std::uint8_t* GetMemory() const { return m_memory.data(); }
  // The lowest and highest of `count` (at least one) 16-bit indices from `first`, all inside the
  // buffer. Kept until the next unlock, so that a buffer drawn again is not read again.
  CIndexBounds GetIndexBounds(ULong first, ULong count) const;

protected:
  ~CRenderBuffer() override;

private:
  CCheckedLayout m_layout;
  ULong m_elementCount;
  std::vector<std::uint8_t> m_memory;
  unsigned m_buffer = 0;
  unsigned m_context;  // the generation of the context that made it
  bool m_locked = false;
  ULong m_lockFirst = 0;
  ULong m_lockCount = 0;
  ULong m_unlocks = 0;  // tells apart what was written between two draws
  struct CKeptBounds {
    ULong first, count, unlocks;
    CIndexBounds bounds;
  };
  mutable std::optional<CKeptBounds> m_keptBounds;
};

}  // namespace Varnoth::Render
