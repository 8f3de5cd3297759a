#pragma once
// What the viewport's stand-in roots share about grobs: the grob manager, the shipped tools kernel
// loaded as the root process loads it, and the viewports of a loaded tree.
#include "ErrorHandler.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/IViewport.h"
#include "SceneStandIn.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"

namespace Mirevo::SceneTesting::StandIns {

inline constexpr char kToolsKernelFile[] = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";

template <class I>
I* Interface(Varnoth::ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

inline Varnoth::Voxadel::IGrobManager& GrobManager() {
  return *static_cast<Varnoth::Voxadel::IGrobManager*>(
      Config().GetProperty("Kelm.grobManager").GetInterface(Varnoth::Voxadel::IGrobManager::iid));
}

// As the root process loads it: under the root container as "ToolsKernel", which publishes it, then
// the arrow shown.
inline Varnoth::AutoPtr<Mirevo::IToolsKernel> LoadShippedToolsKernel() {
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> loaded;
  GrobManager().LoadInstance(loaded, GrobManager().GetDefaultParent(), kToolsKernelFile, "ToolsKernel", 0);
  Varnoth::AutoPtr<Mirevo::IToolsKernel> kernel(Interface<Mirevo::IToolsKernel>(loaded));
  if (kernel == nullptr) Varnoth::Raise(::Format("%s holds no tools kernel", kToolsKernelFile));
  kernel->SetCursor("ArrowCursor");
  return kernel;
}

// The first viewport of a loaded tree, in file order.
inline Varnoth::Voxadel::IGrob* FindFirstViewport(Varnoth::Voxadel::IGrob* grob) {
  if (Interface<Mirevo::IViewport>(grob) != nullptr) return grob;
  auto* container = Interface<Varnoth::Voxadel::IGrobContainer>(grob);
  if (container == nullptr) return nullptr;
  for (Varnoth::ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    if (Varnoth::Voxadel::IGrob* found = FindFirstViewport(container->GetSubGrob(i)); found != nullptr) return found;
  }
  return nullptr;
}

}  // namespace Mirevo::SceneTesting::StandIns
