/*
 * Finds grobs one level at a time; a miss is null and a null parent is accepted, so lookups nest
 * without checks between them.
 */
#include "panels/PanelLookup.h"

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "panels/ConfigObject.h"

namespace Mirevo::App {

using namespace Varnoth;
using Voxadel::IGrob;

IGrob* WindowManagerGrob() { return ConfigObject<IGrob>("Wexel.WindowManager"); }

IGrob* ChildNamed(IGrob* parent, const char* name) {
  // A grob without the container interface leaves this null, which ends the loop before its first
  // call.
  auto* children = parent != nullptr ? static_cast<Voxadel::IGrobContainer*>(parent->GetInterface(Voxadel::IGrobContainer::iid))
                                     : nullptr;
  for (ULong i = 0; children != nullptr && i < children->GetNumSubGrobs(); ++i) {
    IGrob* child = children->GetSubGrob(i);
    if (child != nullptr && child->GetInstanceName() == name) return child;
  }
  return nullptr;
}

}  // namespace Mirevo::App
