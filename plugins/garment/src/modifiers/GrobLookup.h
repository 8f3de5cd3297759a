#pragma once
// How the plug-in's panels reach the grobs they hold: an object's interface by id, and a grob's
// name ("sName"), by which a panel tells its controls apart.
#include <string>

#include "BaseObject.h"
#include "Voxadel/IGrob.h"

namespace Mirevo {

// Null for a null object or one without the interface.
template <class Interface>
Interface* As(Varnoth::ICommon* object) {
  return object != nullptr ? static_cast<Interface*>(object->GetInterface(Interface::iid)) : nullptr;
}

inline std::string NameOf(Varnoth::Voxadel::IGrob& grob) {
  std::string name;
  grob.GetProperty("sName", name);
  return name;
}

}  // namespace Mirevo
