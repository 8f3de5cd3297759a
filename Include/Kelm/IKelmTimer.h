#pragma once
// A periodic event source without an operating-system timer: while it runs, a process of its own
// notifies the listeners of its slot "Tick" once per period.
#include "BaseObject.h"
#include "Notifier.h"

namespace Varnoth::Kelm {

class IKelmTimer : public ICommon {
public:
  static constexpr Long iid = 97779;

  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Restart() = 0;
  virtual bool IsRunning() = 0;
  // Takes effect at the next Start.
  virtual void SetPeriod(ULong milliseconds) = 0;
  virtual void AddTickListener(Core::INotifyListener* listener) = 0;
  virtual void RemoveTickListener(Core::INotifyListener* listener) = 0;

protected:
  ~IKelmTimer() = default;
};

}  // namespace Varnoth::Kelm
