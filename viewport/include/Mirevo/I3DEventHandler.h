#pragma once
// What receives the 3D events of a viewport for one object: the viewport's navigation handler, or
// the handler a pickable object gives through ISensitive.
#include "BaseObject.h"

namespace Mirevo {

struct ViewportEvent3D;

// Focus modes of AcquireFocus.
enum FocusMode : Varnoth::Long { eFocusPlain = 0, eFocusShift = 1, eFocusControl = 2 };

class I3DEventHandler : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 999329;

  virtual void AcquireFocus(Varnoth::Long focusMode) = 0;
  virtual void NotifyEvent(ViewportEvent3D* event) = 0;
  virtual void LoseFocus() = 0;

protected:
  ~I3DEventHandler() = default;
};

}  // namespace Mirevo
