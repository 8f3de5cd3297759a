#pragma once
// One subset of a simple mesh as a render client: the subset's material, the mesh's buffers, and a
// draw of the subset's index range, cut to the indices the mesh has.
#include "Render/IRenderSystemClient.h"
#include "Voxadel/SimpleMesh.h"

namespace Varnoth::Voxadel {

class CMeshSubsetClient : public CObject<CBaseObject, Render::IRenderSystemClient> {
public:
  // The mesh owns the client and outlives it in every draw.
  CMeshSubsetClient(CSimpleMesh& mesh, ULong subset) : m_mesh(mesh), m_subset(subset) {}
  const char* GetName() override { return "CMeshSubsetClient"; }

  Render::IMaterialResource* GetMaterial() override;
  Render::IMultiRenderBuffer* GetVertexBuffer() override;
  Render::IRenderBuffer* GetIndexBuffer() override;
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, Render::IRenderSystemClient*& client, Math::CTransformf&) override { client = nullptr; }
  void RenderPrimitives(Render::IRenderSystemRasterizer* rasterizer) override;

protected:
  ~CMeshSubsetClient() override = default;

private:
  CSimpleMesh& m_mesh;
  ULong m_subset;
};

}  // namespace Varnoth::Voxadel
