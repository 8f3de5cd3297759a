/*
 * Sets up and tears down the window layer's object and answers the calls other libraries make on
 * it. Process calls go straight to m_processManager, which Run's frame loop executes. Quit only
 * posts a message to the window, and AddSubSystem fills the list that Run starts and shuts down.
 */
#include "run/Kelm.h"

#include "Kernel.h"
#include "Platform/Window.h"
#include "window/KelmWindow.h"

namespace Varnoth::Kelm {

CKelm::CKelm()
    : m_subSysInitSlot(CreateNotifySlot("SubSysInit")),
      m_subSysShutdownSlot(CreateNotifySlot("SubSysShutdown")),
      m_wndMsgSlot(CreateNotifySlot("WndMsg")),
      m_mouseMsgSlot(CreateNotifySlot("MouseMsg")),
      m_keybdMsgSlot(CreateNotifySlot("KeybdMsg")) {}

// Only a window layer that ran filled the "Kelm" keys: one merely made (a damaged document naming
// its class) leaves the running one's keys alone.
CKelm::~CKelm() {
  // The config system may be absent by now, and then there are no keys to remove.
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  // Some of these keys point at members of this object, so they must go before the members do.
  if (m_ran && config != nullptr) config->RemoveSubDomain("Kelm");
  // The window procedure works on the current object and must not find a destroyed one; another
  // current object stays in place.
  if (GetCurrentKelm() == this) SetCurrentKelm(nullptr);
}

Long CKelm::AddProcess(IKelmProcess* process, const CPMExecEnv& env) { return m_processManager.AddProcess(process, env); }

Long CKelm::AddSubProcess(IKelmProcess* process, Long parentID, const CPMExecEnv& env) {
  return m_processManager.AddSubProcess(process, parentID, env);
}

bool CKelm::SetProcessPeriod(Long id, const CPMExecEnv& env) { return m_processManager.SetProcessPeriod(id, env); }

bool CKelm::KillProcess(Long id) { return m_processManager.KillProcess(id); }

bool CKelm::SleepProcess(Long id) { return m_processManager.SleepProcess(id); }

bool CKelm::WakeUpProcess(Long id) { return m_processManager.WakeUpProcess(id); }

IKelmProcess* CKelm::GetProcess(Long id) { return m_processManager.GetProcess(id); }

Long CKelm::GetProcessID(IKelmProcess* process) { return m_processManager.GetProcessID(process); }

bool CKelm::GetProcessName(Long id, std::string& name, bool& running) {
  return m_processManager.GetProcessName(id, name, running);
}

bool CKelm::Pause() { return m_processManager.Pause(); }

bool CKelm::Resume() { return m_processManager.Resume(); }

// The quit itself happens in the frame loop, when the window's WM_CLOSE has posted WM_QUIT.
void CKelm::Quit() {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty("Kelm.hWnd")) return;  // no window yet
  // The key reads m_window, which is null once the window is destroyed.
  void* window = config.GetProperty("Kelm.hWnd").GetValue<void*>();
  if (window != nullptr) Platform::PostWindowMessage(window, Platform::WM_CLOSE, 0, 0);
}

// The order of calls matters: subsystems start in list order and shut down in reverse. One
// subsystem's Init must not add another, since growing the vector would invalidate the loop that
// starts them.
void CKelm::AddSubSystem(ICommon* subSystem) {
  AutoPtr<IKelmSubSystem> view(subSystem != nullptr ? static_cast<IKelmSubSystem*>(subSystem->GetInterface(IKelmSubSystem::iid))
                                                     : nullptr);
  // Catches a null argument as well as an object without the interface.
  if (view == nullptr) Raise("AddSubSystem takes a subsystem");
  m_subSystems.push_back(view);
}

}  // namespace Varnoth::Kelm
