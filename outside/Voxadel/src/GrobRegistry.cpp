#include "Voxadel/GrobRegistry.h"

#include <unordered_map>

namespace Varnoth::Voxadel {

namespace {

struct Registry {
  ULong lastID = 0;
  std::unordered_map<ULong, IGrob*> grobs;
};

// Never destroyed: a grob released during the process's exit may still leave it.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

IGrob* GetGrobByInstanceID(ULong instanceID) {
  auto& grobs = TheRegistry().grobs;
  auto found = grobs.find(instanceID);
  return found != grobs.end() ? found->second : nullptr;
}

ULong GrobRegistry::Register(IGrob* grob) {
  Registry& registry = TheRegistry();
  ULong id = ++registry.lastID;
  registry.grobs[id] = grob;
  return id;
}

void GrobRegistry::Unregister(ULong instanceID) { TheRegistry().grobs.erase(instanceID); }

}  // namespace Varnoth::Voxadel
