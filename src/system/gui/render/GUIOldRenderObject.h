#pragma once
// The render object the window manager makes, each frame, for a grob that draws through its active
// "ControlForms." representation: the grob's quad only. Its material is the representation's
// "soShader0", which the window manager takes itself.
#include "Voxadel/IGrob.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/IGUIRenderObject.h"

namespace Varnoth::Wexel {

class CGUIOldRenderObject : public CObject<CBaseObject, IGUIRenderObject> {
public:
  static constexpr ULong implID = 800355;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGUIOldRenderObject";
  const char* GetName() override { return "CGUIOldRenderObject"; }

  // Given by the window manager right after it makes the object.
  void SetGrob(Voxadel::IGrob* grob, const ReprHdls& handles);

  // IGUIRenderObject
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  ULong FillBuffers(GUIVertex*& vertices, GUIIndex*& indices, ULong firstVertex) override;
  ULong GetNumVertices() override;
  ULong GetNumIndices() override;

protected:
  ~CGUIOldRenderObject() override = default;

private:
  AutoPtr<Voxadel::IGrob> m_grob;  // held: the object lives for one frame and the grob holds nothing of it
  ReprHdls m_handles;
};

}  // namespace Varnoth::Wexel
