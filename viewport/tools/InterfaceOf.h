#pragma once
// The tools reach each other's parts by interface id; a missing object or interface gives null.
#include "BaseObject.h"

namespace Mirevo {

template <class I>
I* As(Varnoth::ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

}  // namespace Mirevo
