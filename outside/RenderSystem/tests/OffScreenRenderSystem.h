#pragma once
// The render system as the window layer makes it, by its category, started on the frame size the
// configuration holds ("RenderSystem.iWidth" and "RenderSystem.iHeight"): off screen under
// VARNOTH_RENDER=egl. Null when the kernel makes none.
#include "Kernel.h"
#include "Render/IRenderSystem.h"
#include "RenderSystem.h"

namespace RenderTesting {

inline Varnoth::AutoPtr<Varnoth::Render::CRenderSystem> StartRegisteredRenderSystem(Varnoth::Core::CKernel& kernel) {
  using namespace Varnoth;
  AutoPtr<ICommon> created = kernel.CreateObjectByCategory("RenderSystem");
  auto* render = created != nullptr ? dynamic_cast<Render::CRenderSystem*>(static_cast<Render::IRenderSystem*>(
                                          created->GetInterface(Render::IRenderSystem::iid)))
                                    : nullptr;
  if (render != nullptr) render->Init();
  return render;
}

}  // namespace RenderTesting
