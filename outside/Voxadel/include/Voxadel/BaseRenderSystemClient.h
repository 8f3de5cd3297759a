#pragma once
// A render client to derive from: a notifier (serializable) that answers IRenderSystemClient with
// no material, no buffers, no origin or matrix and no sub-objects, and draws nothing. A subclass
// overrides what it has: a batch of quads its material and buffers, a group its sub-objects.
#include "Notifier.h"
#include "Render/IRenderSystemClient.h"

namespace Varnoth::Voxadel {

class CBaseRenderSystemClient : public CObject<Core::CBaseNotifier, Render::IRenderSystemClient> {
public:
  const char* GetName() override { return "CBaseRenderSystemClient"; }

  // IRenderSystemClient
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon* /*camera*/) override { return 0; }
  // There is none: the client comes back null and the transform unchanged.
  void GetSubObject(ULong /*index*/, Render::IRenderSystemClient*& client, Math::CTransformf& /*transform*/) override {
    client = nullptr;
  }
  void RenderPrimitives(Render::IRenderSystemRasterizer* /*rasterizer*/) override {}

protected:
  ~CBaseRenderSystemClient() override = default;
};

}  // namespace Varnoth::Voxadel
