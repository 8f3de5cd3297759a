#include "Wexel/GUIRenderSystemClient.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemRasterizer.h"
#include "Wexel/IGUIRenderObject.h"
#include "render/GUILooks.h"

namespace Varnoth::Wexel {

namespace {

template <class I>
I& Published(const char* key) {
  auto* object = static_cast<I*>(
      Core::CKernel::GetInstance().GetConfigSystem()->GetProperty(key).GetInterface(I::iid));
  if (object == nullptr) Raise(Format("\"%s\" holds no object of interface %d", key, static_cast<int>(I::iid)));
  return *object;
}

}  // namespace

const ULong CGUIRenderSystemClient::BatchSize = 10000;

// Buffers rewritten every frame; the initial material is this client's own, not a shared look.
CGUIRenderSystemClient::CGUIRenderSystemClient() {
  using namespace Render;
  IRenderSystem& render = Published<IRenderSystem>("RenderSystem.renderSystem");
  render.CreateRenderBuffer(m_vertices, BatchSize,
                            {sizeof(GUIVertex), {{eUsagePositionT, 0, eFormatFloat4}, {eUsageTexCoord, 0, eFormatFloat2}}},
                            true, true, false);
  render.CreateRenderBuffer(m_indices, BatchSize, {sizeof(GUIIndex), {{eUsageIndex, 0, eFormatIndex16}}}, true, true,
                            false);
  render.CreateMultiRenderBuffer(m_streams);
  m_streams->SetStreamCount(1);
  m_streams->SetStream(0, m_vertices, 0, 0);
  m_streams->Finish();
  m_material = LoadGUIMaterial(Published<Kelm::IResourceManager>("Kelm.resourceManager"), kTextureAlphaEffect);
}

// A run longer than the buffers is drawn a buffer's worth at a time. Without a material nothing
// is drawn: it would show as opaque white. An empty batch still locks and draws once, for nothing.
void CGUIRenderSystemClient::RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) {
  if (m_material == nullptr) return;
  const std::size_t count = m_renderObjects.size();
  std::size_t first = 0;
  do {
    const Chunk chunk = NextChunk(first);
    if (chunk.end == first && first < count) {  // one object larger than a buffer is left out
      ++first;
      continue;
    }
    if (!DrawChunk(rasterizer, chunk)) return;
    first = chunk.end;
  } while (first < count);
}

CGUIRenderSystemClient::Chunk CGUIRenderSystemClient::NextChunk(std::size_t first) const {
  Chunk chunk{first, first, 0, 0};
  for (; chunk.end < m_renderObjects.size(); ++chunk.end) {
    IGUIRenderObject* object = m_renderObjects[chunk.end];
    const ULong vertices = object->GetNumVertices(), indices = object->GetNumIndices();
    if (vertices > BatchSize - chunk.vertices || indices > BatchSize - chunk.indices) break;
    chunk.vertices += vertices;
    chunk.indices += indices;
  }
  return chunk;
}

// A lock held past a failed draw would refuse every later frame's lock: both go back first.
bool CGUIRenderSystemClient::DrawChunk(Render::IRenderSystemRasterizer* rasterizer, const Chunk& chunk) {
  auto* vertices = static_cast<GUIVertex*>(m_vertices->Lock(0, chunk.vertices));
  auto* indices = static_cast<GUIIndex*>(m_indices->Lock(0, chunk.indices));
  if (vertices == nullptr || indices == nullptr) {
    if (vertices != nullptr) m_vertices->Unlock();
    if (indices != nullptr) m_indices->Unlock();
    return false;
  }
  ULong next = 0;
  for (std::size_t i = chunk.first; i < chunk.end; ++i) next = m_renderObjects[i]->FillBuffers(vertices, indices, next);
  m_vertices->Unlock();
  m_indices->Unlock();
  rasterizer->DrawIndexedPrimitive(Render::eTriangleList, 0, 0, chunk.vertices, 0, chunk.indices / 3);
  return true;
}

}  // namespace Varnoth::Wexel
