#pragma once
// The panel base event processor (class 808045), the object a panel grob connects as
// "soBaseEventProcessor": a modifier attaches its behaviour processor through it, so that the
// panel's messages of the processor's names reach the modifier.
#include "BaseObject.h"
#include "Voxadel/IBehaviorProcessor.h"

namespace Mirevo {

class IBaseEventProcessor : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 938355;

  // The previous processor's messages leave the grob and the new one's join it; null only detaches.
  virtual void SetMessageProcessor(Varnoth::Voxadel::IBehaviorProcessor* processor) = 0;  // 4

protected:
  ~IBaseEventProcessor() = default;
};

}  // namespace Mirevo
