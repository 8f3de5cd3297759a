#pragma once
// A grob's behaviour: it lists the messages it handles, and the grob calls it for each of them.
#include <string>

#include "BaseObject.h"

namespace Varnoth::Voxadel {

class IGrob;

class IBehaviorProcessor : public ICommon {
public:
  static constexpr Long iid = 406891;

  // Called once after SetGrob: at once when the grob is already initialised, else with the grob's Init.
  virtual void Init() = 0;
  // Called when the processor is added to a grob.
  virtual void SetGrob(IGrob* grob) = 0;
  virtual ULong GetNumMessages() = 0;
  // The message at `index`: its name, its id, the component its message grob carries and its
  // priority (a lower priority runs first).
  virtual void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                              ULong& priority) = 0;
  // Runs message `index` with the invoker's parameter (usually the message grob's instance id).
  virtual void Invoke(ULong index, Long parameter) = 0;
  // Called when an initialised processor leaves the grob, or the grob goes.
  virtual void Shutdown() = 0;

protected:
  ~IBehaviorProcessor() = default;
};

}  // namespace Varnoth::Voxadel
