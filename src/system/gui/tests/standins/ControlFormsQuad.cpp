#include "ControlFormsQuad.h"

#include "Kernel.h"
#include "Wexel/GUIHandles.h"
#include "render/GUIOldRenderObject.h"

namespace StandIn {

using namespace Varnoth;

AutoPtr<Wexel::IGUIRenderObject> MakeControlFormsQuad(Voxadel::IGrob* grob) {
  AutoPtr<Wexel::IGUIRenderObject> quad =
      Core::CKernel::GetInstance().CreateObject(Wexel::CGUIOldRenderObject::implID);
  if (quad == nullptr) return quad;
  // Made by its class id, so the object is that class.
  static_cast<Wexel::CGUIOldRenderObject*>(quad.Get())->SetGrob(grob, Wexel::GetHandles(grob));
  return quad;
}

}  // namespace StandIn
