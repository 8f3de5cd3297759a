#pragma once
// What the console's parts share: the kernel's services and small scopes over the console's state.
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"

namespace Varnoth::Core {

// The kernel's configuration system; the console works only between the kernel's Init and Shutdown.
inline CConfigSystem& Config() {
  CConfigSystem* config = CKernel::GetInstance().GetConfigSystem();
  if (config == nullptr) Raise("The kernel is not initialised");
  return *config;
}

// Sets a value for the length of a scope and puts `after` back however the scope ends.
template <class T>
class CValueScope {
public:
  CValueScope(T& value, T during, T after) : m_value(value), m_after(after) { m_value = during; }
  ~CValueScope() { m_value = m_after; }
  CValueScope(const CValueScope&) = delete;
  CValueScope& operator=(const CValueScope&) = delete;

private:
  T& m_value;
  T m_after;
};

}  // namespace Varnoth::Core
