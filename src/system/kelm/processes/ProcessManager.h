#pragma once
// The cooperative scheduler of the frame loop. Per-frame processes run every frame in priority
// order; timed processes run on their period, catching up when late. Changes asked for while a
// frame runs wait in a queue until it ends, so that the lists are never changed while walked.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Kelm/IKelmProcess.h"
#include "Kelm/PMExecEnv.h"
#include "processes/ProcessClock.h"
#include "processes/ProcessRecord.h"

namespace Varnoth::Kelm {

class CProcessManager : public CSimpleBaseObject {
public:
  // The domain of the usage properties, one per process named by its id.
  static constexpr const char* UsageDomain = "Kelm.ProcCPUUsage";
  static constexpr ULong StatisticsStepMs = 5000;

  explicit CProcessManager(CProcessClock& clock = CProcessClock::Machine());
  ~CProcessManager() override;
  CProcessManager(const CProcessManager&) = delete;
  CProcessManager& operator=(const CProcessManager&) = delete;
  const char* GetName() override { return "CProcessManager"; }

  // The process operations of IKelm.
  Long AddProcess(IKelmProcess* process, const CPMExecEnv& env);
  Long AddSubProcess(IKelmProcess* process, Long parentID, const CPMExecEnv& env);
  bool SetProcessPeriod(Long id, const CPMExecEnv& env);
  bool KillProcess(Long id);
  bool SleepProcess(Long id);
  bool WakeUpProcess(Long id);
  IKelmProcess* GetProcess(Long id);
  Long GetProcessID(IKelmProcess* process);
  bool GetProcessName(Long id, std::string& name, bool& running);
  bool Pause();
  bool Resume();

  // The frame loop's side.
  void StartClock();
  void ExecuteFrame();
  // Shuts every process down once and removes them all.
  void ShutdownAll();
  bool HasProcesses() const { return !m_perFrame.empty() || !m_timed.empty(); }
  // The manager's clock when the last frame's executions ended, in milliseconds.
  ULong GetFrameEndTime() const { return m_frameEnd; }

private:
  struct PMCommand {
    enum Kind { eKill, eSetPeriod, eAdd, eAddSubProcess };
    Kind kind;
    Long id;
    CPMExecEnv env;
    AutoPtr<IKelmProcess> process{};
    Long parentID = 0;
  };
  using Releases = std::vector<AutoPtr<IKelmProcess>>;

  ULong Clock() const;
  ULong ProcessTime(ULong clock) const;
  CKelmExecutionContext ContextFor(const ProcessRecord& record, ULong time) const;

  // Scheduling and removal, as done when no frame runs.
  void Schedule(IKelmProcess* process, const CPMExecEnv& env, Long id);
  bool ScheduleSubProcess(IKelmProcess* process, Long parentID, const CPMExecEnv& env, Long id);
  ProcessRecord& MakeRecord(IKelmProcess* process, const CPMExecEnv& env, Long id, ULong due);
  void Initialise(Long id);
  bool Retime(Long id, ULong period);
  bool Remove(Long id);
  void Discard(ProcessRecord& record, Releases& releases);
  void ApplyQueuedCommands();
  void Apply(PMCommand& command);

  // One frame.
  void RunTimedPass();
  void RunPerFramePass();
  void Execute(ProcessRecord& record, ULong time);
  bool HasEnded(const ProcessRecord& record, ULong time) const;
  bool HasNotStarted(const ProcessRecord& record, ULong time) const;
  void EndProcess(ProcessRecord& record);
  void MakeStatistics();
  void RequeueFirstTimed();

  // Lookups and the lists' order.
  ProcessRecord* FindRecord(Long id);
  ProcessList& ListHolding(ProcessRecord& record);
  static void InsertOrdered(ProcessList& list, ProcessRecord& record);
  static void TakeOut(ProcessList& list, ProcessRecord& record);
  static ProcessRecord* FindByIdentity(ProcessList& list, ICommon* identity);
  void ForEachRecord(const std::function<void(ProcessRecord&)>& visit);
  static void ForEachInList(ProcessList& list, const std::function<void(ProcessRecord&)>& visit);
  static std::string UsageKey(Long id);

  CProcessClock& m_clock;
  bool m_executing = false;
  std::deque<PMCommand> m_commands;
  bool m_paused = false;
  ULong m_pauseStart = 0;
  ULong m_pausedTotal = 0;
  ProcessList m_timed;
  ProcessList m_perFrame;
  ProcessStore m_store;
  ULong m_lastStatisticsRound = 0;
  ULong m_t0 = 0;
  ULong m_sysIniTime = 0;
  ULong m_frameEnd = 0;
  Long m_lag = 0;
  Long m_lastID = 0;
};

}  // namespace Varnoth::Kelm
