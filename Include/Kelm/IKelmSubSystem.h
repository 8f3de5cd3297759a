#pragma once
// What every subsystem of the window layer implements: the window layer starts them in the order
// they were added and shuts them down in the reverse order.
#include "BaseObject.h"

namespace Varnoth::Kelm {

class IKelmSubSystem : public ICommon {
public:
  static constexpr Long iid = 394745;

  virtual void Init() = 0;
  virtual const char* GetName() = 0;
  virtual void Shutdown() = 0;

protected:
  ~IKelmSubSystem() = default;
};

}  // namespace Varnoth::Kelm
