#include "ProbeSupport.h"

#include "ConfigSystem.h"
#include "Kernel.h"

namespace StandIn {

using namespace Varnoth;

namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

}  // namespace

Voxadel::IGrobManager& GrobManager() {
  return *static_cast<Voxadel::IGrobManager*>(
      Config().GetProperty("Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid));
}

Voxadel::IGrob* GrobOf(Long instanceID) { return GrobManager().GetGrobByInstanceID(static_cast<ULong>(instanceID)); }

std::string NameOf(Long instanceID) {
  Voxadel::IGrob* grob = GrobOf(instanceID);
  return grob != nullptr ? grob->GetInstanceName() : "#" + std::to_string(instanceID);
}

long LongOf(Voxadel::IGrob& grob, const char* name) {
  Long value = 0;
  grob.GetProperty(name, value);
  return static_cast<long>(value);
}

bool BoolOf(Voxadel::IGrob& grob, const char* name) {
  bool value = false;
  grob.GetProperty(name, value);
  return value;
}

std::string TextOf(Voxadel::IGrob& grob, const char* name) {
  std::string value;
  grob.GetProperty(name, value);
  return value;
}

long FrameNumber() { return static_cast<long>(Config().GetPropertyInt32("Kelm.iFrameCount")); }

}  // namespace StandIn
