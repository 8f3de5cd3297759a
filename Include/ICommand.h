#pragma once
#include "BaseObject.h"

namespace Varnoth {

// A command object: the console runs it with the last part of the command's key and the arguments.
class ICommand : public ICommon {
public:
  static constexpr Long iid = 3;
  virtual void Exec(const char* line) = 0;

protected:
  ~ICommand() = default;
};

}  // namespace Varnoth
