#pragma once
// Something the render system draws: its material, its buffers and its sub-objects.
//
// Drawn under a world W (the render system's world transform for the client handed to
// RenderClient), a client's untransformed vertices go through L x W (L its local matrix, identity
// when null), then the view and the projection. Sub-object i is drawn the same way under
// T_i x L x W, T_i being the transform GetSubObject leaves (identity when it is left alone).
// Pre-transformed vertices ignore all of it.
#include "BaseObject.h"
#include "Math/Point.h"
#include "Math/Transform.h"

namespace Varnoth::Render {

class IMaterialResource;
class IMultiRenderBuffer;
class IRenderBuffer;
class IRenderSystemRasterizer;

class IRenderSystemClient : public ICommon {
public:
  static constexpr Long iid = 52;

  // Null: drawn with plain vertex colours.
  virtual IMaterialResource* GetMaterial() = 0;
  virtual IMultiRenderBuffer* GetVertexBuffer() = 0;
  virtual IRenderBuffer* GetIndexBuffer() = 0;
  virtual const Math::CPoint3f* GetLocalOrigin() = 0;
  virtual const Math::CTransformf* GetLocalMatrix() = 0;
  virtual ULong GetNumSubObjects(ICommon* camera) = 0;
  // `client` receives the sub-object (not counted); `transform` comes in as identity and may be
  // changed to place the sub-object inside this client.
  virtual void GetSubObject(ULong index, IRenderSystemClient*& client, Math::CTransformf& transform) = 0;
  // Called once for each pass of the material.
  virtual void RenderPrimitives(IRenderSystemRasterizer* rasterizer) = 0;

protected:
  ~IRenderSystemClient() = default;
};

}  // namespace Varnoth::Render
