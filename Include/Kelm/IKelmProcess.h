#pragma once
// A piece of work that the frame loop runs: initialised once, executed on its schedule, shut down once.
#include "BaseObject.h"
#include "Kelm/KelmExecutionContext.h"

namespace Varnoth::Kelm {

class IKelmProcess : public ICommon {
public:
  static constexpr Long iid = 100;
  enum ExecAction : std::int32_t { eKeepRunning = 0, eEndProcess = 1 };

  virtual const char* GetName() = 0;
  virtual void Init(const CKelmExecutionContext& context) = 0;
  virtual ExecAction Exec(const CKelmExecutionContext& context) = 0;
  virtual void Shutdown(const CKelmExecutionContext& context) = 0;
  virtual void OnSleep(const CKelmExecutionContext& context) = 0;
  virtual void OnWakeUp(const CKelmExecutionContext& context) = 0;
  // A named request to the process.
  virtual ICommon* Signal(const char* name, ICommon* argument) = 0;

protected:
  ~IKelmProcess() = default;
};

}  // namespace Varnoth::Kelm
