#pragma once
// The window layer as the application's tests see it: the input slots of the test window layer, and
// a real process manager on a clock only the test moves, which writes down what is asked of it:
// "add <process name> <priority>", "sleep <process name>", "wake <process name>", "kill <id>".
#include <functional>
#include <string>
#include <vector>

#include "InputTestKelm.h"
#include "processes/ProcessManager.h"

namespace AppTesting {

using Varnoth::Long;
using Varnoth::ULong;

class CSteppedClock : public Varnoth::Kelm::CProcessClock {
public:
  ULong GetNativeTime() override { return now; }
  Varnoth::UInt64 ReadCycleCounter() override { return 0; }
  ULong now = 1000;
};

class CSchedulingKelm : public KelmTesting::CInputTestKelm {
public:
  using CPMExecEnv = Varnoth::Kelm::CPMExecEnv;

  CSchedulingKelm() : m_manager(m_clock) { m_manager.StartClock(); }

  Long AddProcess(IKelmProcess* process, const CPMExecEnv& env) override {
    calls.push_back("add " + std::string(process->GetName()) + " " + std::to_string(env.priority));
    if (onAdd) onAdd();
    return m_manager.AddProcess(process, env);
  }
  bool KillProcess(Long id) override {
    calls.push_back("kill " + std::to_string(id));
    return m_manager.KillProcess(id);
  }
  bool SleepProcess(Long id) override {
    calls.push_back("sleep " + NameOf(id));
    return m_manager.SleepProcess(id);
  }
  bool WakeUpProcess(Long id) override {
    calls.push_back("wake " + NameOf(id));
    return m_manager.WakeUpProcess(id);
  }
  IKelmProcess* GetProcess(Long id) override { return m_manager.GetProcess(id); }
  Long GetProcessID(IKelmProcess* process) override { return m_manager.GetProcessID(process); }
  bool GetProcessName(Long id, std::string& name, bool& running) override {
    return m_manager.GetProcessName(id, name, running);
  }

  // One frame, 10 ms after the last.
  void Frame() {
    m_clock.now += 10;
    m_manager.ExecuteFrame();
  }
  // As the window layer ends its run: every process shut down, then released.
  void ShutdownAll() { m_manager.ShutdownAll(); }

  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  std::vector<std::string> calls;
  // Runs at each add, before the process is initialised.
  std::function<void()> onAdd;

private:
  std::string NameOf(Long id) {
    std::string name;
    bool running = false;
    m_manager.GetProcessName(id, name, running);
    return name;
  }

  CSteppedClock m_clock;
  Varnoth::Kelm::CProcessManager m_manager;
};

}  // namespace AppTesting
