#pragma once
// What the desk's stand-in roots that drive the tools and the editors share: a listener that calls
// back with every record a slot brings, the key a keyboard record presses, the first frame's line
// the desktop tests wait on, and the desk's one viewport loaded from its fixture and run as a
// process.
#include <functional>
#include <utility>

#include "DeskLayout.h"
#include "ErrorHandler.h"
#include "GrobStandIn.h"
#include "Kelm/IKelm.h"
#include "Kelm/KelmNotifications.h"
#include "Mirevo/IViewport.h"
#include "Notifier.h"
#include "SceneStandIn.h"
#include "StandInLog.h"
#include "Voxadel/IGrob.h"

namespace Mirevo::SceneTesting::StandIns {

inline Varnoth::Kelm::IKelm& Kelm() {
  return *static_cast<Varnoth::Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Varnoth::Kelm::IKelm::iid));
}

// Calls back with every record a slot brings; it never stops the walk.
class CHeard : public Varnoth::Core::CBaseNotifyListener {
public:
  explicit CHeard(std::function<void(Varnoth::Core::CNotificationInfo*)> heard) : m_heard(std::move(heard)) {}
  const char* GetName() override { return "Heard"; }
  ListenerRetInfo Notify(const Varnoth::FastString&, Varnoth::Core::INotifier*,
                         Varnoth::Core::CNotificationInfo* info) override {
    m_heard(info);
    return eContinue;
  }

private:
  std::function<void(Varnoth::Core::CNotificationInfo*)> m_heard;
};

// The virtual key of a key press (the capital letter or the digit), or 0.
inline char PressedKey(Varnoth::Core::CNotificationInfo* info) {
  using Varnoth::Kelm::CKeybdMsgNotificationInfo;
  if (info == nullptr || info->m_uiCID != CKeybdMsgNotificationInfo::CID) return 0;
  const auto* keyboard = static_cast<const CKeybdMsgNotificationInfo*>(info);
  return keyboard->type == CKeybdMsgNotificationInfo::eKeyDown ? static_cast<char>(keyboard->key) : 0;
}

// The line a desktop test waits on before it looks for the window.
inline void LogFramesRun() {
  StandIn::Log("frames run; title %s",
               Config().ExistProperty("Kelm.sWindowName") ? Config().GetPropertyString("Kelm.sWindowName").c_str() : "Demo");
}

// The desk's one viewport, filling the window in `mode` and run as a process (priority 45); its
// grob. The mode is logged ("viewport mode 7").
inline Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> LoadDeskViewport(ViewportMode mode) {
  constexpr Varnoth::Kelm::CPMExecEnv::TPriority kViewportPriority{45};
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> loaded;
  GrobManager().LoadInstance(loaded, GrobManager().GetDefaultParent(), DeskTesting::kSingleFixture, "", 0);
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
