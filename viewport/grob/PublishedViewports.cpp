/*
 * Finds the published viewports by walking numbered configuration keys up to a stored bound, in
 * rising order. CViewport builds its key with the same function, so writer and reader agree on the
 * format.
 */
#include "Mirevo/PublishedViewports.h"

#include <cstdio>
#include <typeinfo>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Voxadel/BaseGrobContainer.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "tools/InterfaceOf.h"

namespace Mirevo {

using namespace Varnoth;

std::string PublishedViewportKey(Long number) {
  char key[64];
  std::snprintf(key, sizeof key, "Mirevo.Viewports.IViewport%ld", static_cast<long>(number));
  return key;
}

std::vector<CPublishedViewport> PublishedViewports() {
  std::vector<CPublishedViewport> found;
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty(kPublishedViewportCountKey)) return found;
  const Long count = config.GetPropertyInt32(kPublishedViewportCountKey);
  // The count is one past the highest number: after three viewports it is 4 and the walk covers 1
  // to 3. A destroyed viewport leaves a gap.
  for (Long number = 1; number < count; ++number) {
    const std::string key = PublishedViewportKey(number);
    if (!config.ExistProperty(key.c_str())) continue;
    Core::CProperty& property = config.GetProperty(key.c_str());
    // The stored pointer type must match exactly before the value is read as that type.
    if (property.GetType() != typeid(Voxadel::CBaseGrobContainer*)) continue;
    auto* grob = static_cast<Voxadel::IGrobContainer*>(property.GetValue<Voxadel::CBaseGrobContainer*>());
    if (auto* viewportGrob = As<Voxadel::IGrob>(grob)) found.push_back({number, viewportGrob});
  }
  return found;
}

}  // namespace Mirevo
