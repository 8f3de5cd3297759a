#pragma once
// What hears every 3D event of a viewport; the viewport itself answers it too, to keep its event
// names and listeners.
#include "BaseObject.h"

namespace Mirevo {

struct ViewportEvent3D;

class IViewportEventListener : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 680542;

  // In the viewport: map[name] = id, inserted or overwritten.
  virtual void RegisterEvent(Varnoth::Long id, const char* name) = 0;
  virtual bool ProcessEvent(ViewportEvent3D* event) = 0;
  // In the viewport: appends a non-null listener (no reference; duplicates allowed) / removes the
  // first equal one.
  virtual void AddEventListener(IViewportEventListener* listener) = 0;
  virtual void RemoveEventListener(IViewportEventListener* listener) = 0;

protected:
  ~IViewportEventListener() = default;
};

}  // namespace Mirevo
