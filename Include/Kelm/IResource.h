#pragma once
// A named piece of data that a resource system loads on demand and may unload again to stay
// within its memory limit.
#include "BaseObject.h"

namespace Varnoth::Kelm {

class IResource : public ICommon {
public:
  static constexpr Long iid = 61;

  // Each resource kind answers it for its own callers; the window layer never asks.
  virtual ULong GetResourceType() = 0;
  virtual bool IsLoaded() = 0;
  virtual void Load() = 0;
  virtual void Unload() = 0;
  // The bytes the loaded resource occupies: the only measure of memory. A kind answers the same
  // size after its unload, since the unload takes back what the load counted.
  virtual ULong GetSize() = 0;
  // A larger value is unloaded sooner.
  virtual void SetPriority(ULong priority) = 0;
  virtual ULong GetPriority() = 0;
  // A locked resource is never unloaded; callers pair Lock with Unlock.
  virtual void Lock() = 0;
  virtual ULong GetLockCount() = 0;
  virtual void Unlock() = 0;
  virtual ULong GetLastAccessFrame() = 0;
  // The object the loaded resource holds; null unless the kind supplies one.
  virtual AutoPtr<ICommon> Acquire() = 0;
  virtual IResource* GetSharedResource() = 0;

protected:
  ~IResource() = default;
};

}  // namespace Varnoth::Kelm
