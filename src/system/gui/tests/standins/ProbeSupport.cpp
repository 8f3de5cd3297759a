#include "ProbeSupport.h"

#include <cstdlib>
#include <sstream>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Voxadel/IGrobContainer.h"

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

std::vector<std::string> CommaList(const char* setting) {
  const char* text = std::getenv(setting);
  return SplitAtCommas(text != nullptr ? text : "");
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::stringstream items(text);
  std::vector<std::string> list;
  for (std::string item; std::getline(items, item, ',');) list.push_back(item);
  return list;
}

const char* ListenedName(const FastString& key, const std::vector<const char*>& names) {
  for (const char* name : names) {
    if (FastString(name) == key) return name;
  }
  return nullptr;
}

namespace {

Voxadel::IGrob* SubGrobNamed(Voxadel::IGrob& parent, const std::string& name) {
  auto* container = static_cast<Voxadel::IGrobContainer*>(parent.GetInterface(Voxadel::IGrobContainer::iid));
  if (container == nullptr) return nullptr;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    Voxadel::IGrob* child = container->GetSubGrob(i);
    if (child != nullptr && child->GetInstanceName() == name) return child;
  }
  return nullptr;
}

}  // namespace

Voxadel::IGrob* GrobAt(Voxadel::IGrob& root, const std::string& path) {
  Voxadel::IGrob* grob = &root;
  std::stringstream steps(path);
  for (std::string step; grob != nullptr && std::getline(steps, step, '/');) grob = SubGrobNamed(*grob, step);
  return grob;
}

long FrameNumber() { return static_cast<long>(Config().GetPropertyInt32("Kelm.iFrameCount")); }

}  // namespace StandIn
