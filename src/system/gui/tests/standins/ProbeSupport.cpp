/*
 * Gives the probes shared access to the running kernel: the grob manager and frame number come
 * from the configuration, and grobs are found by instance id or by a path of names. Property reads
 * fall back to a default value, and lists are split from environment settings. Writes build on
 * both, taking their items from a setting and converting each to the type of the property it
 * names.
 */
#include "ProbeSupport.h"

#include <cstdlib>
#include <sstream>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "StandInLog.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/PropertyTypes.h"

namespace StandIn {

using namespace Varnoth;

namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

void WriteTyped(Voxadel::IGrob& grob, const std::string& property, const std::string& value) {
  try {
    ULong handle = 0;
    if (!grob.ExistProperty(property.c_str(), &handle)) return Log("PROBE write %s failed: no such property", property.c_str());
    // The type the grob reports picks the conversion, so "1" becomes a number for a long or float
    // property but false for a bool, where only "true" counts. Types without a case receive the
    // text as it is.
    switch (grob.GetPropertyType(handle)) {
      case Voxadel::ePropertyBool: return grob.SetProperty(handle, value == "true");
      case Voxadel::ePropertyLong: return grob.SetProperty(handle, static_cast<Long>(std::stol(value)));
      case Voxadel::ePropertyFloat: return grob.SetProperty(handle, std::stof(value));
      default: return grob.SetProperty(handle, value.c_str());
    }
  } catch (const Core::CException& failure) {
    Log("PROBE write %s failed: %s", property.c_str(), failure.GetDescription());
  }
}

}  // namespace

Voxadel::IGrobManager& GrobManager() {
  // The result is dereferenced unchecked, so the manager must already be published when a probe
  // calls this.
  return *static_cast<Voxadel::IGrobManager*>(
      Config().GetProperty("Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid));
}

Voxadel::IGrob* GrobOf(Long instanceID) { return GrobManager().GetGrobByInstanceID(static_cast<ULong>(instanceID)); }

std::string NameOf(Long instanceID) {
  Voxadel::IGrob* grob = GrobOf(instanceID);
  // An id without a grob still gives a readable name: 42 becomes "#42".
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
  // An unset variable is treated as empty text, which splits into no items.
  return SplitAtCommas(text != nullptr ? text : "");
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::stringstream items(text);
  std::vector<std::string> list;
  // Empty pieces between commas are kept but a trailing one is not: "a,,b" gives three items,
  // "a,b," gives two.
  for (std::string item; std::getline(items, item, ',');) list.push_back(item);
  return list;
}

const char* ListenedName(const FastString& key, const std::vector<const char*>& names) {
  for (const char* name : names) {
    // Both sides are compared as FastString, so names alike in the characters it keeps would match
    // the same key; the earliest in the list is returned.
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
  // Each step searches only the direct sub-grobs of the grob found before, and a failed step ends
  // the loop with null. An empty path gives the root itself.
  for (std::string step; grob != nullptr && std::getline(steps, step, '/');) grob = SubGrobNamed(*grob, step);
  return grob;
}

void WriteListedProperties(Voxadel::IGrob& grob, const char* writes) {
  for (const std::string& write : CommaList(writes)) {
    // The first equals sign splits the item, so "sText=a=b" writes "a=b". Items without one are
    // skipped, and a value cannot contain a comma.
    const std::size_t equals = write.find('=');
    if (equals != std::string::npos) WriteTyped(grob, write.substr(0, equals), write.substr(equals + 1));
  }
}

long FrameNumber() { return static_cast<long>(Config().GetPropertyInt32("Kelm.iFrameCount")); }

}  // namespace StandIn
