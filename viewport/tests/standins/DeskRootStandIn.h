#pragma once
// What the desk's stand-in roots that drive the tools and the editors share: a listener that calls
// back with every record a slot brings, the key a keyboard record presses, the first frame's line
// the desktop tests wait on, and the desk's one viewport loaded from its fixture and run as a
// process.
#include "DeskLayout.h"
#include "ErrorHandler.h"
#include "GrobStandIn.h"
#include "Heard.h"
#include "Kelm/IKelm.h"
#include "Mirevo/IViewport.h"
#include "SceneStandIn.h"
#include "StandInLog.h"
#include "Voxadel/IGrob.h"

namespace Mirevo::SceneTesting::StandIns {

inline Varnoth::Kelm::IKelm& Kelm() {
  return *static_cast<Varnoth::Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Varnoth::Kelm::IKelm::iid));
}

using DeskTesting::CHeard;
using DeskTesting::PressedKey;

// The line a desktop test waits on before it looks for the window.
inline void LogFramesRun() {
  StandIn::Log("frames run; title %s",
               Config().ExistProperty("Kelm.sWindowName") ? Config().GetPropertyString("Kelm.sWindowName").c_str() : "Demo");
}

// The desk's one viewport (or the first of another fixture), filling the window in `mode` and run
// as a process (priority 45); its grob. The mode is logged ("viewport mode 7").
inline Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> LoadDeskViewport(ViewportMode mode,
                                                                  const char* fixture = DeskTesting::kSingleFixture) {
  constexpr Varnoth::Kelm::CPMExecEnv::TPriority kViewportPriority{45};
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> loaded;
  GrobManager().LoadInstance(loaded, GrobManager().GetDefaultParent(), fixture, "", 0);
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> grob(FindFirstViewport(loaded));
  if (grob == nullptr) Varnoth::Raise("the fixture holds no viewport");
  auto* viewport = Interface<IViewport>(grob);
  viewport->SetViewportRect({0, 0}, 1, 1);
  viewport->SetViewportMode(mode);
  Kelm().AddProcess(Interface<Varnoth::Kelm::IKelmProcess>(grob), Varnoth::Kelm::CPMExecEnv(0, kViewportPriority, 0));
  StandIn::Log("viewport mode %d", static_cast<int>(viewport->GetViewportMode()));
  return grob;
}

}  // namespace Mirevo::SceneTesting::StandIns
