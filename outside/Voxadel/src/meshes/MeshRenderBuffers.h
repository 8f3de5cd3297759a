#pragma once
// The render system's buffers of one mesh: a stream of the channels the update calls write, a
// stream of the dynamic channels rewritten before every draw, the multi buffer that binds them, and
// the 16-bit index buffer. They are made for the arrays' counts and channels; when the arrays no
// longer fit, new ones are made before anything is written, so a write never reaches past a buffer.
#include "Render/IRenderSystem.h"
#include "Voxadel/SimpleMesh.h"

namespace Varnoth::Voxadel {

class CMeshRenderBuffers {
public:
  // What the next write covers at least: the dynamic channels, or everything.
  enum class Extent { eDynamic, eAll };

  // Writes the arrays; new buffers sized to them first when they do not fit (then all is written).
  void Write(Render::IRenderSystem& render, const CMeshArrays& arrays, ULong dynamicChannels, Extent extent);
  void Release();
  // The next write covers everything (the arrays changed while no render system ran, or were copied).
  void MarkStale() { m_stale = true; }

  Render::IMultiRenderBuffer* GetVertexBuffer() const { return m_streams; }
  Render::IRenderBuffer* GetIndexBuffer() const { return m_indices; }

private:
  struct Stream {
    ULong channels = 0;  // MeshChannels
    AutoPtr<Render::IRenderBuffer> buffer;
    Render::CRenderBufferLayout layout;
  };

  bool Fits(const CMeshArrays& arrays, ULong dynamicChannels) const;
  void Make(Render::IRenderSystem& render, const CMeshArrays& arrays, ULong dynamicChannels);
  void WriteStream(const Stream& stream, const CMeshArrays& arrays) const;
  void WriteIndices(const CMeshArrays& arrays) const;

  Stream m_static;
  Stream m_dynamic;
  AutoPtr<Render::IMultiRenderBuffer> m_streams;
  AutoPtr<Render::IRenderBuffer> m_indices;
  ULong m_vertexCapacity = 0;
  ULong m_indexCapacity = 0;
  ULong m_dynamicChannels = 0;
  ULong m_colorChannels = 0;
  ULong m_texCoordChannels = 0;
  bool m_normals = false;
  bool m_stale = true;
};

}  // namespace Varnoth::Voxadel
