#pragma once
// A render client of untransformed vertices, as the scene objects draw: positions of three floats
// and a packed colour (or vertices of a layout given), 16-bit indices, one primitive type, filled
// once. It may carry a local matrix
// and sub-objects with the transforms it hands out for them.
#include <cstdint>
#include <vector>

#include "Render/IMaterialResource.h"
#include "Render/IRenderSystem.h"
#include "Render/IRenderSystemRasterizer.h"

namespace RenderTesting {

using namespace Varnoth;

// 16 bytes: (1, 0, 2) then (2, 0, 4).
struct SpaceVertex {
  float x, y, z;
  std::uint32_t argb;
};

// The primitives that `indices` indices make of a type.
ULong PrimitivesOf(ULong type, ULong indices);

class CMeshClient : public CObject<CBaseObject, Render::IRenderSystemClient> {
public:
  // Indices in order 0, 1, ... when none are given.
  CMeshClient(Render::IRenderSystem& render, ULong type, std::vector<SpaceVertex> vertices, std::vector<std::uint16_t> indices = {});
  // `vertexCount` vertices of the layout's stride at `vertices`.
  CMeshClient(Render::IRenderSystem& render, ULong type, const Render::CRenderBufferLayout& layout, const void* vertices,
              ULong vertexCount, std::vector<std::uint16_t> indices = {});
  const char* GetName() override { return "MeshClient"; }

  void SetMaterial(Render::IMaterialResource* material) { m_material = material; }
  void SetLocalMatrix(const Math::CTransformf& local) {
    m_local = local;
    m_hasLocal = true;
  }
  // Drawn after this client, placed by `transform` (left alone when null).
  void AddSubObject(IRenderSystemClient* client, const Math::CTransformf* transform = nullptr);
  // Draws the first `count` primitives only.
  void LimitPrimitives(ULong count) { m_primitives = count; }

  std::vector<ICommon*> camerasSeen;  // what each GetNumSubObjects was handed

  Render::IMaterialResource* GetMaterial() override { return m_material; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return m_streams; }
  Render::IRenderBuffer* GetIndexBuffer() override { return m_indices; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return m_hasLocal ? &m_local : nullptr; }
  ULong GetNumSubObjects(ICommon* camera) override;
  void GetSubObject(ULong index, IRenderSystemClient*& client, Math::CTransformf& transform) override;
  void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override;

private:
  struct Sub {
    IRenderSystemClient* client;
    bool placed;
    Math::CTransformf transform;
  };

  ULong m_type;
  ULong m_vertexCount;
  ULong m_primitives;
  Math::CTransformf m_local = Math::CTransformf::Identity();
  bool m_hasLocal = false;
  std::vector<Sub> m_subObjects;
  AutoPtr<Render::IRenderBuffer> m_vertices;
  AutoPtr<Render::IRenderBuffer> m_indices;
  AutoPtr<Render::IMultiRenderBuffer> m_streams;
  AutoPtr<Render::IMaterialResource> m_material;
};

}  // namespace RenderTesting
