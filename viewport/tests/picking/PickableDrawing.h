#pragma once
// A pickable object that draws one thing: picked by the base's box test against the box it is
// given, drawn as its one sub-object.
#include <string>

#include "BaseObject.h"
#include "Math/AABBox.h"
#include "Mirevo/BaseSensitive.h"
#include "Render/IRenderSystemClient.h"

namespace Mirevo::PickingTesting {

class CPickableDrawing : public Varnoth::CObject<CBaseSensitive, Varnoth::Render::IRenderSystemClient> {
public:
  using ULong = Varnoth::ULong;

  CPickableDrawing(std::string label, Varnoth::Render::IRenderSystemClient* drawn, const Varnoth::Math::CAABBox& box);

  const char* GetName() override { return "PickableDrawing"; }
  ULong GetImplID() override { return static_cast<ULong>(-1); }
  // What the program calls it in its reports.
  const std::string& Label() const { return m_label; }

  // IRenderSystemClient: nothing of its own; the drawn thing is its one sub-object.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Varnoth::Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Varnoth::Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(Varnoth::ICommon*) override { return 1; }
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, Varnoth::Math::CTransformf&) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

protected:
  ~CPickableDrawing() override = default;

private:
  std::string m_label;
  Varnoth::AutoPtr<Varnoth::Render::IRenderSystemClient> m_drawn;
};

}  // namespace Mirevo::PickingTesting
