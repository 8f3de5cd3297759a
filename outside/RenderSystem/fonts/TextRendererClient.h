#pragma once
// The text renderer's client, which the font system answers as IRenderSystemClient (52). It draws
// nothing: every text object draws its own glyphs when it is drawn, so nothing waits to be drawn
// after it, and text shows at its own place in the draw order.
#include "Render/IRenderSystemClient.h"

namespace Varnoth::Render {

class CTextRendererClient : public CObject<CBaseObject, IRenderSystemClient> {
public:
  const char* GetName() override { return "TextRendererClient"; }

  IMaterialResource* GetMaterial() override { return nullptr; }
  IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return 0; }
  void GetSubObject(ULong, IRenderSystemClient*& client, Math::CTransformf&) override { client = nullptr; }
  void RenderPrimitives(IRenderSystemRasterizer*) override {}

protected:
  ~CTextRendererClient() override = default;
};

}  // namespace Varnoth::Render
