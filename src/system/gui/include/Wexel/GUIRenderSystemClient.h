#pragma once
// A batch of GUI quads of one material, drawn with one indexed call per buffer's worth of quads.
#include <cstddef>
#include <vector>

#include "Render/IMaterialResource.h"
#include "Render/IRenderBuffer.h"
#include "Voxadel/BaseRenderSystemClient.h"
#include "Wexel/IGUIRenderSystemClient.h"

namespace Varnoth::Wexel {

class CGUIRenderSystemClient : public CObject<Voxadel::CBaseRenderSystemClient, IGUIRenderSystemClient> {
public:
  static constexpr ULong implID = 540131;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGUIRenderSystemClient";
  // Elements of each buffer: vertices and indices drawn in one call.
  static const ULong BatchSize;

  CGUIRenderSystemClient();
  const char* GetName() override { return "CGUIRenderSystemClient"; }

  // IRenderSystemClient
  Render::IMaterialResource* GetMaterial() override { return m_material; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return m_streams; }
  Render::IRenderBuffer* GetIndexBuffer() override { return m_indices; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, Render::IRenderSystemClient*& client, Math::CTransformf&) override { client = nullptr; }
  void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override;

  // IGUIRenderSystemClient
  void Add(IGUIRenderObject* renderObject) override { m_renderObjects.push_back(renderObject); }
  void Clear() override { m_renderObjects.clear(); }
  void SetMaterial(Render::IMaterialResource* material) override { m_material = material; }

protected:
  ~CGUIRenderSystemClient() override = default;

private:
  // Render objects [first, end) that fit in one lock of each buffer, with their vertex and index sums.
  struct Chunk {
    std::size_t first = 0, end = 0;
    ULong vertices = 0, indices = 0;
  };
  Chunk NextChunk(std::size_t first) const;
  // Locks, fills, unlocks and draws one chunk; false, with neither buffer left locked, when a lock fails.
  bool DrawChunk(Render::IRenderSystemRasterizer* rasterizer, const Chunk& chunk);

  std::vector<IGUIRenderObject*> m_renderObjects;  // not held: the window manager keeps them
  AutoPtr<Render::IMaterialResource> m_material;
  AutoPtr<Render::IRenderBuffer> m_vertices;
  AutoPtr<Render::IRenderBuffer> m_indices;
  AutoPtr<Render::IMultiRenderBuffer> m_streams;
};

}  // namespace Varnoth::Wexel
