#include "reflection/Point3Holder.h"

#include <new>

namespace Mirevo {

// A holder inside a frame is only destroyed; one allocated on its own is freed as well.
void CPoint3Holder::Destroy(Varnoth::ULong flags) {
  this->~CPoint3Holder();
  if ((flags & kFree) != 0) ::operator delete(this);
}

}  // namespace Mirevo
