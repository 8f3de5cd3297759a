/*
 * Looks the kernel up in the configuration on every call and keeps no copy, so a kernel that has
 * unpublished itself is not returned.
 */
#include "tools/kernel/PublishedToolsKernel.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "tools/kernel/MirevoToolsKernel.h"

namespace Mirevo {

IToolsKernel* PublishedToolsKernel() {
  Varnoth::Core::CConfigSystem& config = *Varnoth::Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty(CMirevoToolsKernel::kPublishedKey)) return nullptr;
  return static_cast<IToolsKernel*>(
      config.GetProperty(CMirevoToolsKernel::kPublishedKey).GetInterface(IToolsKernel::iid));
}

}  // namespace Mirevo
