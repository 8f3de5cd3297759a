#pragma once
// A started kernel, a process manager on a clock that the test moves, and processes that write
// what happens to them into one log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/BaseKelmProcess.h"
#include "Kernel.h"
#include "processes/ProcessManager.h"
#include "support/ErrorText.h"

namespace KelmTesting {

using namespace Varnoth;
using namespace Varnoth::Kelm;

// Time passes only when the test (or a process) says so; so do the processor's cycles.
class CTestClock : public CProcessClock {
public:
  ULong GetNativeTime() override {
    ULong read = now;
    now += stepPerRead;
    return read;
  }
  UInt64 ReadCycleCounter() override { return cycles; }

  ULong now = 0;
  ULong stepPerRead = 0;  // milliseconds that pass with every reading
  UInt64 cycles = 0;
};

// A new object held by one AutoPtr only.
template <class T, class... Arguments>
AutoPtr<T> Make(Arguments&&... arguments) {
  T* object = new T(std::forward<Arguments>(arguments)...);
  AutoPtr<T> held(object);
  object->Release();
  return held;
}

// Logs "<name>.<call>" for every call; Exec can be given work to do.
class CLoggingProcess : public CBaseKelmProcess {
public:
  using ExecHook = std::function<ExecAction(const CKelmExecutionContext&)>;

  CLoggingProcess(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  const char* GetName() override { return m_name.c_str(); }
  void Init(const CKelmExecutionContext& context) override {
    Note("Init", context);
    if (onInit) onInit(context);
  }
  ExecAction Exec(const CKelmExecutionContext& context) override {
    Note("Exec", context);
    return onExec ? onExec(context) : eKeepRunning;
  }
  void Shutdown(const CKelmExecutionContext& context) override {
    Note("Shutdown", context);
    if (onShutdown) onShutdown();
  }
  void OnSleep(const CKelmExecutionContext& context) override { Note("OnSleep", context); }
  void OnWakeUp(const CKelmExecutionContext& context) override { Note("OnWakeUp", context); }

  ExecHook onExec;
  std::function<void(const CKelmExecutionContext&)> onInit;
  std::function<void()> onShutdown;
  std::vector<CKelmExecutionContext> execContexts;
  CKelmExecutionContext lastContext;

private:
  void Note(const char* call, const CKelmExecutionContext& context) {
    m_log.push_back(m_name + "." + call);
    lastContext = context;
    if (std::string(call) == "Exec") execContexts.push_back(context);
  }

  std::string m_name;
  std::vector<std::string>& m_log;
};

class ProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    clock.now = 1000;  // the native time at which the manager's clock starts
    manager = std::make_unique<CProcessManager>(clock);
    manager->StartClock();
  }
  void TearDown() override {
    manager.reset();
    kernel.Shutdown();
  }

  // Moves the manager's clock to `ms` (milliseconds since it started).
  void At(ULong ms) { clock.now = 1000 + ms; }
  void FrameAt(ULong ms) {
    At(ms);
    manager->ExecuteFrame();
  }

  AutoPtr<CLoggingProcess> Process(const char* name) { return Make<CLoggingProcess>(name, log); }
  Long AddEveryFrame(CLoggingProcess* process, CPMExecEnv::TPriority priority = CPMExecEnv::NormalPriority) {
    return manager->AddProcess(process, CPMExecEnv(0, priority, 0));
  }
  Long AddTimed(CLoggingProcess* process, ULong period, CPMExecEnv::TPriority priority = CPMExecEnv::NormalPriority) {
    return manager->AddProcess(process, CPMExecEnv(period, priority, 0));
  }

  // The calls logged since the last time the log was taken.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }
  bool HasUsage(Long id) { return Config().ExistProperty(("Kelm.ProcCPUUsage." + std::to_string(id)).c_str()); }
  float Usage(Long id) { return Config().GetProperty(("Kelm.ProcCPUUsage." + std::to_string(id)).c_str()).GetValue<float>(); }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  CTestClock clock;
  std::unique_ptr<CProcessManager> manager;
  std::vector<std::string> log;
};

}  // namespace KelmTesting
