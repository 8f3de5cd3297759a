// A container loading a grob file as its own child.
#include "ErrorHandler.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"

namespace Varnoth::Voxadel {

// Checks that this grob is a container and that a grob manager runs before it hands the load to
// that manager together with its own instance ID. The result is the new child's instance ID.
ULong CBaseGrob::LoadChildInstance(const char* file, const char* instanceName, ULong flags) {
  // Only the messages use this text; the manager gets the file pointer as it came, null included.
  const char* named = file != nullptr ? file : "";
  if (GetInterface(IGrobContainer::iid) == nullptr) {
    Raise(Format("LoadChildInstance: grob %s is no container and can't load %s as its child", Label().c_str(), named));
  }
  IGrobManager* manager = RunningGrobManager();
  if (manager == nullptr) {
    Raise(Format("LoadChildInstance: grob %s can't load %s: no grob manager runs", Label().c_str(), named));
  }
  AutoPtr<IGrob> child;
  manager->LoadInstance(child, GetInstanceID(), file, instanceName, flags);
  return child->GetInstanceID();
}

}  // namespace Varnoth::Voxadel
