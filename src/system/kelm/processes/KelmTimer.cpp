/*
 * Turns the scheduler's runs into "Tick" notifications. Start hands the window layer a new process
 * that points back at the timer; each Exec calls NotifyTick, which reaches the listeners on the
 * slot made in the constructor. The process and the timer share a stop flag, which Stop and the
 * destructor set before the timer drops its reference.
 */
#include "processes/KelmTimer.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "processes/KelmTimerProcess.h"

namespace Varnoth::Kelm {

namespace {

constexpr auto TickListenerPriority = Core::INotifier::eDefaultPriority;

IKelm* FindKelm() {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  ICommon* kelm = config->GetProperty("Kelm.kelm").GetInterface(IKelm::iid);
  if (kelm == nullptr) Raise("\"Kelm.kelm\" holds no window layer");
  return static_cast<IKelm*>(kelm);
}

}  // namespace

IKelmProcess::ExecAction CKelmTimerProcess::Exec(const CKelmExecutionContext&) {
  if (m_stop) return eEndProcess;
  m_owner->NotifyTick();
  return eKeepRunning;
}

CKelmTimer::CKelmTimer() : m_tickSlot(CreateNotifySlot("Tick")), m_kelm(FindKelm()) {}

CKelmTimer::~CKelmTimer() {
  if (m_running) {
    m_kelm->KillProcess(m_processID);
    m_process->SetStop();
    m_process = nullptr;
  }
  m_listeners.clear();
}

void CKelmTimer::Start() {
  if (m_running) return;
  AutoPtr<CKelmTimerProcess> process(new CKelmTimerProcess(this));
  process->Release();  // the AutoPtr holds the only reference
  m_process = process;
  // The period is read only here, so a SetPeriod on a running timer takes effect at the next Start
  // or Restart.
  CPMExecEnv env(m_period, CPMExecEnv::NormalPriority, m_period, 0);
  m_processID = m_kelm->AddProcess(m_process, env);
  m_running = true;
}

void CKelmTimer::Stop() {
  if (!m_running) return;
  // A kill asked for during a frame is only queued; with the flag set, an Exec before then ends
  // without using m_owner.
  m_process->SetStop();
  m_kelm->KillProcess(m_processID);
  m_process = nullptr;
  m_running = false;
}

void CKelmTimer::Restart() {
  Stop();
  Start();
}

void CKelmTimer::AddTickListener(Core::INotifyListener* listener) {
  m_listeners[listener] = AddListener(m_tickSlot, listener, TickListenerPriority);
}

void CKelmTimer::RemoveTickListener(Core::INotifyListener* listener) {
  auto entry = m_listeners.find(listener);
  if (entry == m_listeners.end()) return;
  RemoveListener(entry->second);
  m_listeners.erase(entry);
}

void CKelmTimer::NotifyTick() { NotifyListeners(m_tickSlot, nullptr); }

}  // namespace Varnoth::Kelm
