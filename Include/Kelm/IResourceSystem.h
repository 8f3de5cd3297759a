#pragma once
// One kind of resources (textures, materials, fonts): a database of named resources that keeps
// the memory of the loaded ones within a limit.
#include "BaseObject.h"
#include "Kelm/IResource.h"

namespace Varnoth::Kelm {

class IResourceSystem : public ICommon {
public:
  static constexpr Long iid = 60;

  // Each resource system answers it for its own callers; the window layer never asks.
  virtual ULong GetResourceSystemType() = 0;
  // Bytes; 0 means no limit.
  virtual ULong GetMaxMemory() = 0;
  virtual bool GetMultithreaded() = 0;
  // The resource of that name, loaded; empty when it cannot be loaded.
  virtual AutoPtr<IResource> LoadResource(const char* name) = 0;
  virtual void Init() = 0;
  virtual void Shutdown() = 0;
  virtual void CompactDataBase() = 0;
  virtual void ClearDataBase() = 0;

protected:
  ~IResourceSystem() = default;
};

}  // namespace Varnoth::Kelm
