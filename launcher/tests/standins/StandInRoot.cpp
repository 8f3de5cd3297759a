// Stands in for the application's root process (class 184754): adds the frame processes, reports
// the window layer's mouse, keyboard and focus notifications, and ends the run when the
// test says: STANDIN_ROOT_QUIT_AT=N calls IKelm::Quit in frame N, STANDIN_ROOT_END_AT=N ends every
// other process and then itself in frame N, so that no process is left.
#include <algorithm>
#include <string>

#include "ConfigSystem.h"
#include "ICommand.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kelm/IKelm.h"
#include "Kelm/KelmNotifications.h"
#include "Kelm/ProcFrameClear.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "Notifier.h"
#include "StandInLog.h"

namespace {

using namespace Varnoth;
using Kelm::CPMExecEnv;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// Writes down every notification of the window layer's input slots.
class CNotificationLog : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "NotificationLog"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier*, Core::CNotificationInfo* info) override {
    if (key == FastString("MouseMsg")) {
      auto* mouse = static_cast<Kelm::CMouseMsgNotificationInfo*>(info);
      StandIn::Log("MouseMsg %ld %ld %ld %g %lu", static_cast<long>(mouse->type), static_cast<long>(mouse->x),
                   static_cast<long>(mouse->y), mouse->wheel, static_cast<unsigned long>(mouse->keys));
    } else if (key == FastString("KeybdMsg")) {
      auto* keyboard = static_cast<Kelm::CKeybdMsgNotificationInfo*>(info);
      StandIn::Log("KeybdMsg %ld %d %lu", static_cast<long>(keyboard->type), keyboard->key,
                   static_cast<unsigned long>(keyboard->lParam & 0xFFFF));
    }
    return eContinue;
  }
};

// What the window layer runs on focus changes.
class CFocusLog : public CObject<CBaseObject, ICommand> {
public:
  const char* GetName() override { return "FocusLog"; }
  void Exec(const char* line) override {
    StandIn::Log("%s (Kelm.bWndActive %d)", line, Config().GetPropertyBool("Kelm.bWndActive") ? 1 : 0);
  }
};

template <class T>
AutoPtr<T> Make() {
  AutoPtr<T> held(new T);
  held->Release();
  return held;
}

class CStandInRoot : public Kelm::CBaseKelmProcess {
public:
  static constexpr ULong implID = 184754;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CRoot";

  const char* GetName() override { return "StandInRoot"; }

  void Init(const Kelm::CKelmExecutionContext&) override {
    m_kelm = static_cast<Kelm::IKelm*>(Config().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid));
    m_kelm->AddProcess(Make<Kelm::CProcFrameClear>(), CPMExecEnv(0, CPMExecEnv::HighPriority, 0));
    m_swap = m_kelm->AddProcess(Make<Kelm::CProcFrameSwapBuffers>(), CPMExecEnv(0, CPMExecEnv::LowPriority, 0));
    auto* notifier = static_cast<Core::INotifier*>(Config().GetProperty("Kelm.kelm").GetInterface(Core::INotifier::iid));
    for (const char* slot : {"MouseMsg", "KeybdMsg"}) {
      notifier->AddListener(slot, m_notifications, Core::INotifier::eDefaultPriority);
    }
    Config().SetPropertyObject("Kelm.OnFocus", static_cast<ICommand*>(m_focus));
    StandIn::Log("grob manager %s", Config().ExistProperty("Kelm.grobManager") ? "published" : "missing");
    StandIn::Log("root started");
  }

  ExecAction Exec(const Kelm::CKelmExecutionContext&) override {
    ++m_frames;
    if (m_frames == 1) {
      StandIn::Log("frames run; title %s", Config().ExistProperty("Kelm.sWindowName")
                                               ? Config().GetPropertyString("Kelm.sWindowName").c_str()
                                               : "Demo");
    }
    if (m_frames == StandIn::Setting("STANDIN_ROOT_QUIT_AT", 0)) m_kelm->Quit();
    if (m_frames == StandIn::Setting("STANDIN_ROOT_END_AT", 0)) {
      const Long own = m_kelm->GetProcessID(this);
      for (Long id = 1; id <= std::max(own, m_swap); ++id) {
        if (id != own) m_kelm->KillProcess(id);
      }
      return eEndProcess;
    }
    return eKeepRunning;
  }

  void Shutdown(const Kelm::CKelmExecutionContext&) override {
    StandIn::Log("root shut down");
    Config().SetPropertyObject("Kelm.OnFocus", nullptr);
  }

private:
  Kelm::IKelm* m_kelm = nullptr;
  Long m_swap = 0;
  long m_frames = 0;
  AutoPtr<CNotificationLog> m_notifications = Make<CNotificationLog>();
  AutoPtr<CFocusLog> m_focus = Make<CFocusLog>();
};

StandIn::UnloadReport g_unload{"StandInRoot"};

}  // namespace

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CStandInRoot>(kernel);
}
