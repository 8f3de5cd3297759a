#pragma once
// Two interface pointers name the same object when both answer the same root interface.
#include "BaseObject.h"

namespace Mirevo {

inline Varnoth::ICommon* IdentityOf(Varnoth::ICommon* object) {
  return object != nullptr ? object->GetInterface(Varnoth::ICommon::iid) : nullptr;
}

inline bool SameObject(Varnoth::ICommon* a, Varnoth::ICommon* b) { return IdentityOf(a) == IdentityOf(b); }

}  // namespace Mirevo
