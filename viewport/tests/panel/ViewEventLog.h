#pragma once
// A listener added to a viewport that logs every 3D event the viewport processes, as
// "event <view> <name> state <state> position <x> <y>", so that a test can tell which viewport
// heard what, how often and in which order.
#include <string>

#include "BaseObject.h"
#include "Mirevo/IViewportEventListener.h"

namespace Mirevo::PanelTesting {

class CViewEventLog : public Varnoth::CObject<Varnoth::CBaseObject, IViewportEventListener> {
public:
  explicit CViewEventLog(std::string view) : m_view(std::move(view)) {}

  const char* GetName() override { return "ViewEventLog"; }
  void RegisterEvent(Varnoth::Long, const char*) override {}
  bool ProcessEvent(ViewportEvent3D* event) override;
  void AddEventListener(IViewportEventListener*) override {}
  void RemoveEventListener(IViewportEventListener*) override {}

protected:
  ~CViewEventLog() override = default;

private:
  std::string m_view;
};

// The line's prefix for an event of `view` named `name` in `state`.
std::string EventLine(const std::string& view, const std::string& name, long state);

}  // namespace Mirevo::PanelTesting
