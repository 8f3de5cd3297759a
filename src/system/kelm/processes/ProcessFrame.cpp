// One frame of the process manager, the usage statistics and the final shutdown.
#include <algorithm>

#include "processes/ProcessManager.h"

namespace Varnoth::Kelm {

void CProcessManager::ExecuteFrame() {
  m_executing = true;
  RunTimedPass();
  RunPerFramePass();
  m_frameEnd = Clock();
  m_lag = static_cast<Long>(Clock() - m_frameEnd);
  MakeStatistics();
  RequeueFirstTimed();
  m_executing = false;
  ApplyQueuedCommands();
}

// Only the earliest-due process runs, as often as it needs to catch up. The clock is read once:
// an Exec slower than its period must not hold the frame for ever.
void CProcessManager::RunTimedPass() {
  ULong now = Clock();
  while (!m_timed.empty() && now > m_timed.front()->due) {
    ProcessRecord& first = *m_timed.front();
    Execute(first, ProcessTime(m_frameEnd));
    first.due += first.period;
  }
}

void CProcessManager::RunPerFramePass() {
  ULong time = ProcessTime(Clock());
  for (ProcessRecord* record : m_perFrame) Execute(*record, time);
}

void CProcessManager::Execute(ProcessRecord& record, ULong time) {
  if (record.ending) return;
  if (HasEnded(record, time)) {
    EndProcess(record);
    return;
  }
  if (record.sleeping || HasNotStarted(record, time)) return;

  CKelmExecutionContext context = ContextFor(record, time);
  UInt64 before = m_clock.ReadCycleCounter();
  IKelmProcess::ExecAction action = record.process->Exec(context);
  record.cycles += m_clock.ReadCycleCounter() - before;
  record.lastTime = time;
  ++record.executions;

  if (action == IKelmProcess::eEndProcess) {
    EndProcess(record);
    return;
  }
  record.running = true;
  for (ProcessRecord* sub : record.subProcesses) Execute(*sub, time);
}

bool CProcessManager::HasEnded(const ProcessRecord& record, ULong time) const {
  return record.life == CPMExecEnv::Normal && record.tend != CPMExecEnv::NoEnd && record.tend < time;
}

bool CProcessManager::HasNotStarted(const ProcessRecord& record, ULong time) const {
  return record.life == CPMExecEnv::Normal && record.tini >= time;
}

// The kill waits for the frame's end; until then the process is not run again.
void CProcessManager::EndProcess(ProcessRecord& record) {
  record.running = false;
  record.ending = true;
  KillProcess(record.id);
}

// Once per 5000 ms step: every process's share of the cycles spent since the previous round.
void CProcessManager::MakeStatistics() {
  ULong step = std::max<ULong>(Clock() / StatisticsStepMs, 1);
  if (step == m_lastStatisticsRound) return;
  m_lastStatisticsRound = step;
  if (!HasProcesses()) return;

  UInt64 total = 0;
  ForEachRecord([&](ProcessRecord& record) { total += record.cycles; });
  ForEachRecord([&](ProcessRecord& record) {
    record.cpuUsage = total > 0 ? static_cast<float>(static_cast<double>(record.cycles) / static_cast<double>(total) * 100.0)
                                : -1.0f;
    record.cycles = 0;
  });
}

// The first timed record goes behind every record whose due is not later than its own.
void CProcessManager::RequeueFirstTimed() {
  if (m_timed.empty()) return;
  ProcessRecord* first = m_timed.front();
  m_timed.pop_front();
  auto later = std::find_if(m_timed.begin(), m_timed.end(), [&](const ProcessRecord* r) { return r->due > first->due; });
  m_timed.insert(later, first);
}

void CProcessManager::ApplyQueuedCommands() {
  while (!m_commands.empty()) {
    PMCommand command = std::move(m_commands.front());
    m_commands.pop_front();
    Apply(command);
  }
}

void CProcessManager::Apply(PMCommand& command) {
  switch (command.kind) {
    case PMCommand::eKill:
      Remove(command.id);
      break;
    case PMCommand::eSetPeriod:
      Retime(command.id, command.env.periodms);
      break;
    case PMCommand::eAdd:
      Schedule(command.process, command.env, command.id);
      break;
    case PMCommand::eAddSubProcess:
      ScheduleSubProcess(command.process, command.parentID, command.env, command.id);
      break;
  }
}

void CProcessManager::ShutdownAll() {
  // What processes ask for while they shut down is queued and then dropped: the lists are being
  // walked, and everything is removed next.
  m_executing = true;
  ForEachRecord([&](ProcessRecord& record) {
    if (record.shutDown) return;
    record.shutDown = true;
    AutoPtr<IKelmProcess> process = record.process;
    process->Shutdown(ContextFor(record, ProcessTime(m_frameEnd)));
  });
  m_executing = false;
  std::deque<PMCommand> dropped;
  dropped.swap(m_commands);
  while (!m_perFrame.empty()) Remove(m_perFrame.front()->id);
  while (!m_timed.empty()) Remove(m_timed.front()->id);
  m_store.clear();
}

}  // namespace Varnoth::Kelm
