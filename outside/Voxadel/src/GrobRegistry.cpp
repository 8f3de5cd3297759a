#include "Voxadel/GrobRegistry.h"

#include <unordered_map>

#include "ErrorHandler.h"

namespace Varnoth::Voxadel {

namespace {

struct Registry {
  ULong lastID = 0;
  std::unordered_map<ULong, IGrob*> grobs;
  ~Registry() { gone = true; }
  // Set once the registry is destroyed with the library: a grob released later (during the
  // process's exit) finds nothing to leave.
  static inline bool gone = false;
};

Registry* TheRegistry() {
  static Registry registry;
  return Registry::gone ? nullptr : &registry;
}

}  // namespace

IGrob* GetGrobByInstanceID(ULong instanceID) {
  Registry* registry = TheRegistry();
  if (registry == nullptr) return nullptr;
  auto found = registry->grobs.find(instanceID);
  return found != registry->grobs.end() ? found->second : nullptr;
}

ULong GrobRegistry::Register(IGrob* grob) {
  Registry* registry = TheRegistry();
  if (registry == nullptr) Raise("GrobRegistry: a grob was made after its library shut down");
  ULong id = ++registry->lastID;
  registry->grobs[id] = grob;
  return id;
}

void GrobRegistry::Unregister(ULong instanceID) {
  if (Registry* registry = TheRegistry()) registry->grobs.erase(instanceID);
}

}  // namespace Varnoth::Voxadel
