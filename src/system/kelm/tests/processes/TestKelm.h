#pragma once
// A small window layer for tests: IKelm's process operations on a process manager, published as
// "Kelm.kelm" for the objects that look it up. It counts the processes added through it.
#include "Kelm/IKelm.h"
#include "processes/ProcessFixture.h"

namespace KelmTesting {

class CTestKelm : public CObject<CBaseObject, IKelm> {
public:
  explicit CTestKelm(CProcessManager& manager) : m_manager(manager) {}
  const char* GetName() override { return "TestKelm"; }

  void Run(ULong) override {}
  Long AddProcess(IKelmProcess* process, const CPMExecEnv& env) override {
    ++processesAdded;
    return m_manager.AddProcess(process, env);
  }
  Long AddSubProcess(IKelmProcess* process, Long parent, const CPMExecEnv& env) override {
    return m_manager.AddSubProcess(process, parent, env);
  }
  bool SetProcessPeriod(Long id, const CPMExecEnv& env) override { return m_manager.SetProcessPeriod(id, env); }
  bool KillProcess(Long id) override { return m_manager.KillProcess(id); }
  bool SleepProcess(Long id) override { return m_manager.SleepProcess(id); }
  bool WakeUpProcess(Long id) override { return m_manager.WakeUpProcess(id); }
  IKelmProcess* GetProcess(Long id) override { return m_manager.GetProcess(id); }
  Long GetProcessID(IKelmProcess* process) override { return m_manager.GetProcessID(process); }
  bool GetProcessName(Long id, std::string& name, bool& running) override {
    return m_manager.GetProcessName(id, name, running);
  }
  bool Pause() override { return m_manager.Pause(); }
  bool Resume() override { return m_manager.Resume(); }
  void Quit() override {}
  Long GetRootProcessID() override { return -1; }
  void AddSubSystem(ICommon*) override {}

  int processesAdded = 0;

private:
  CProcessManager& m_manager;
};

// A process test with the small window layer published.
class KelmTest : public ProcessTest {
protected:
  void SetUp() override {
    ProcessTest::SetUp();
    kelm = Make<CTestKelm>(*manager);
    Config().AddPropertyObject("Kelm.kelm", kelm->GetInterface(ICommon::iid));
  }
  void TearDown() override {
    Config().RemoveSubDomain("Kelm");
    kelm = nullptr;
    ProcessTest::TearDown();
  }

  AutoPtr<CTestKelm> kelm;
};

}  // namespace KelmTesting
