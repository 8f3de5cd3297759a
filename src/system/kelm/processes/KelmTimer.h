#pragma once
// The process timer: while it runs, a process of its own, scheduled on the timer's period,
// notifies the listeners of "Tick". Created by class id and used through IKelmTimer.
#include <map>

#include "Kelm/IKelm.h"
#include "Kelm/IKelmTimer.h"
#include "Notifier.h"

namespace Varnoth::Kelm {

class CKelmTimerProcess;

class CKelmTimer : public CObject<Core::CBaseNotifier, IKelmTimer> {
public:
  static constexpr ULong implID = 702546;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Kelm::CKelmTimer";
  static constexpr ULong DefaultPeriodMs = 1000;

  // Reaches the window layer through "Kelm.kelm".
  CKelmTimer();
  const char* GetName() override { return "KelmTimer"; }
  ULong GetImplID() override { return implID; }

  void Start() override;
  void Stop() override;
  void Restart() override;
  bool IsRunning() override { return m_running; }
  void SetPeriod(ULong milliseconds) override { m_period = milliseconds; }
  void AddTickListener(Core::INotifyListener* listener) override;
  void RemoveTickListener(Core::INotifyListener* listener) override;

  // What the timer's process does on each run.
  void NotifyTick();

protected:
  ~CKelmTimer() override;

private:
  AutoPtr<CKelmTimerProcess> m_process;  // null while stopped
  bool m_running = false;
  ULong m_tickSlot;
  IKelm* m_kelm;
  ULong m_period = DefaultPeriodMs;
  std::map<Core::INotifyListener*, ULong> m_listeners;  // listener -> its handle on "Tick"
  Long m_processID = 0;
};

}  // namespace Varnoth::Kelm
