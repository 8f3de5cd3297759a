#pragma once
// Hands named loads to the resource system of a class id.
#include "BaseObject.h"
#include "Kelm/IResource.h"
#include "Kelm/IResourceSystem.h"

namespace Varnoth::Kelm {

class IResourceManager : public ICommon {
public:
  static constexpr Long iid = 247529;

  virtual void CompactDataBase() = 0;
  virtual void ClearDataBase() = 0;
  // `out` is empty when the system cannot load the name; a class id of no system is fatal.
  virtual void LoadResource(AutoPtr<IResource>& out, const char* name, ULong systemImplID) = 0;
  // Null when no system has that class id.
  virtual IResourceSystem* GetResourceSystem(ULong systemImplID) = 0;

protected:
  ~IResourceManager() = default;
};

}  // namespace Varnoth::Kelm
