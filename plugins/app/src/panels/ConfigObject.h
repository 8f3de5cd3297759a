#pragma once
// An object the configuration publishes, asked for one of its interfaces.
#include "ConfigSystem.h"
#include "Kernel.h"

namespace Mirevo::App {

inline Varnoth::Core::CConfigSystem& Configuration() { return *Varnoth::Core::CKernel::GetInstance().GetConfigSystem(); }

// The object under `key` as T (no reference added), or null when the key or the interface is missing.
template <class T>
T* ConfigObject(const char* key) {
  Varnoth::Core::CConfigSystem& config = Configuration();
  if (!config.ExistProperty(key)) return nullptr;
  return static_cast<T*>(config.GetProperty(key).GetInterface(T::iid));
}

}  // namespace Mirevo::App
