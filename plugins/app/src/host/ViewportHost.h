#pragma once
// Keeps the main views' viewports scheduled and sized, once per frame. A viewport inside a viewport
// container belongs to the GUI, which draws and feeds it: the host never touches it. Any other
// viewport is a main view: it runs as a process (added once, then slept and woken) while it is on
// screen, and its rectangle follows its panel.
#include <map>

#include "BaseObject.h"
#include "Kelm/IKelm.h"
#include "host/ViewportRect.h"

namespace Varnoth::Voxadel {
class IGrob;
}
namespace Varnoth::Wexel {
class IWindowManager;
}
namespace Mirevo {
class IViewport;
}

namespace Mirevo::App {

class CViewportHost {
public:
  // The window layer outlives the host; no reference is held.
  explicit CViewportHost(Varnoth::Kelm::IKelm& kelm) : m_kelm(kelm) {}

  // One pass over every viewport the configuration names. While a modal dialog is open no main
  // view is on screen.
  void Update(bool dialogOpen);

private:
  // What the host did with the viewport of one key; keys are never reused.
  struct CHosted {
    Varnoth::Long processID = 0;  // 0: never added
    bool asleep = false;
  };
  // Where a viewport grob's parent chain leads.
  struct CPlacement {
    bool guiRoad = false;
    bool onScreen = false;
    Varnoth::Wexel::IWindowManager* windowManager = nullptr;
  };

  void HostViewport(Varnoth::Long number, Varnoth::Voxadel::IGrob* grob, bool dialogOpen);
  static CPlacement Place(Varnoth::Voxadel::IGrob* grob);
  void Schedule(CHosted& hosted, Varnoth::ICommon* viewport, bool onScreen);
  static void Size(IViewport& viewport, Varnoth::Voxadel::IGrob& grob, Varnoth::Wexel::IWindowManager& windowManager);

  Varnoth::Kelm::IKelm& m_kelm;
  std::map<Varnoth::Long, CHosted> m_hosted;
};

}  // namespace Mirevo::App
