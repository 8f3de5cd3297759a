#include "ControlFormsQuad.h"

#include "Kernel.h"
#include "render/GUIOldRenderObject.h"

namespace StandIn {

using namespace Varnoth;

AutoPtr<Wexel::IGUIRenderObject> MakeControlFormsQuad(Voxadel::IGrob* grob) {
  (void)grob;
  return AutoPtr<Wexel::IGUIRenderObject>(Core::CKernel::GetInstance().CreateObject(Wexel::CGUIOldRenderObject::implID));
}

}  // namespace StandIn
