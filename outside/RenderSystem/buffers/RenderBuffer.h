#pragma once
// A vertex or index buffer: elements kept in memory, where locks write, and a GL buffer that gets
// the locked range at each unlock.
#include <cstdint>
#include <vector>

#include "Render/IRenderBuffer.h"
#include "buffers/VertexLayout.h"

namespace Varnoth::Render {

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
};

}  // namespace Varnoth::Render
