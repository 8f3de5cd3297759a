/*
 * Keeps notification parameters in the order added. Names may repeat, and Find returns the first
 * match or null, pointing into the list itself.
 */
#include <algorithm>

#include "Mirevo/HitTestInfo.h"

namespace Mirevo {

void CNotificationParameters::AddParam(const char* name, Varnoth::Long value) { emplace_back(name, value); }

const CNotificationParameter* CNotificationParameters::Find(const char* name) const {
  auto found = std::find_if(begin(), end(), [name](const CNotificationParameter& p) { return p.GetName() == name; });
  return found != end() ? &*found : nullptr;
}

}  // namespace Mirevo
