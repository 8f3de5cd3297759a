// The process manager's operations: adding, re-timing, killing, sleeping and looking processes up.
#include "processes/ProcessManager.h"

#include <algorithm>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"

namespace Varnoth::Kelm {

namespace {

Core::CConfigSystem* Config() { return Core::CKernel::GetInstance().GetConfigSystem(); }

}  // namespace

CProcessManager::CProcessManager(CProcessClock& clock) : m_clock(clock) {}

CProcessManager::~CProcessManager() {
  // Whatever the final shutdown left: no usage property may outlive its record.
  Releases releases;
  while (!m_perFrame.empty()) Discard(*m_perFrame.front(), releases);
  while (!m_timed.empty()) Discard(*m_timed.front(), releases);
}

// Makes the present moment the zero of the manager's clock; m_sysIniTime keeps the native reading
// for the contexts.
void CProcessManager::StartClock() {
  m_t0 = m_clock.GetNativeTime();
  m_sysIniTime = m_t0;
  m_frameEnd = 0;
}

// Unsigned subtraction survives the wrap of the native counter: started at 0xFFFFFFF0 and read at
// 0x10, it gives 32 ms.
ULong CProcessManager::Clock() const { return m_clock.GetNativeTime() - m_t0; }

// The manager's clock less every paused millisecond.
ULong CProcessManager::ProcessTime(ULong clock) const {
  // While paused the result stands still at m_pauseStart less m_pausedTotal. With 300 ms paused
  // before and a pause begun at 1000, clock 1200 gives 1200 - (300 + 200) = 700, as did clock
  // 1000.
  ULong paused = m_pausedTotal;
  if (m_paused) paused += clock - m_pauseStart;
  return clock - paused;
}

CKelmExecutionContext CProcessManager::ContextFor(const ProcessRecord& record, ULong time) const {
  CKelmExecutionContext context;
  context.uiSysIniTimeMs = m_sysIniTime;
  context.uiTimeMs = time;
  context.uiLastTimeMs = record.lastTime;
  context.iLagTimeMs = m_lag;
  context.processID = static_cast<ULong>(record.id);
  context.subID = record.subID;
  context.uiStartTimeMs = record.tini;
  context.uiEndTimeMs = record.tend;
  context.uiPeriodMs = record.period;
  // Execute counts a run after Exec returns, so this is true for Init and for the first Exec
  // alike.
  context.bFirstCall = record.executions == 0;
  return context;
}

// The id is valid for the caller at once, even when the add is queued: a kill queued later in the
// same frame is applied after it. Until then lookups by that id find nothing.
Long CProcessManager::AddProcess(IKelmProcess* process, const CPMExecEnv& env) {
  if (process == nullptr) Raise("ERROR initializating process : NULL Process");
  Long id = ++m_lastID;
  if (m_executing) {
    // The command's AutoPtr keeps the process alive while it waits.
    m_commands.push_back({PMCommand::eAdd, id, env, process});
  } else {
    Schedule(process, env, id);
  }
  return id;
}

// Ids start at 1, so 0 can report an unknown parent. During a frame the parent is not checked yet:
// the id comes back, and the add is dropped later if the parent is gone by then.
Long CProcessManager::AddSubProcess(IKelmProcess* process, Long parentID, const CPMExecEnv& env) {
  if (process == nullptr) Raise("ERROR initializating process : NULL SubProcess");
  Long id = ++m_lastID;
  if (m_executing) {
    m_commands.push_back({PMCommand::eAddSubProcess, id, env, process, parentID});
    return id;
  }
  return ScheduleSubProcess(process, parentID, env, id) ? id : 0;
}

void CProcessManager::Schedule(IKelmProcess* process, const CPMExecEnv& env, Long id) {
  // A timed process counts its start from now: tini 500 added at clock 2000 is first due at 2500.
  // For a per-frame process due is the bare tini, which sorts the list and is not compared with
  // the clock.
  ProcessRecord& record = MakeRecord(process, env, id, env.periodms > 0 ? env.tini + Clock() : env.tini);
  InsertOrdered(ListHolding(record), record);
  Initialise(id);
}

// A sub-process is reached only through its parent, after the parent's own Exec, so its period
// does not put it on the timed list.
bool CProcessManager::ScheduleSubProcess(IKelmProcess* process, Long parentID, const CPMExecEnv& env, Long id) {
  ProcessRecord* parent = FindRecord(parentID);
  if (parent == nullptr) return false;
  ProcessRecord& record = MakeRecord(process, env, id, env.tini);
  record.parent = parent;
  InsertOrdered(parent->subProcesses, record);
  Initialise(id);
  return true;
}

ProcessRecord& CProcessManager::MakeRecord(IKelmProcess* process, const CPMExecEnv& env, Long id, ULong due) {
  ProcessRecord& record = m_store.emplace_back();
  record.process = process;
  record.due = due;
  record.lastTime = due;
  record.life = env.life;
  record.period = env.periodms;
  record.priority = env.priority;
  record.tini = env.tini;
  record.tend = env.tend;
  record.subID = env.subID;
  record.id = id;
  return record;
}

void CProcessManager::Initialise(Long id) {
  ProcessRecord& record = *FindRecord(id);
  // A reference of its own, as Init may kill the process and so drop the record's.
  AutoPtr<IKelmProcess> process = record.process;
  process->Init(ContextFor(record, ProcessTime(m_frameEnd)));
  // Init may have killed the process already.
  ProcessRecord* survivor = FindRecord(id);
  if (survivor == nullptr) return;
  survivor->initialised = true;
  // The property points straight into the record, so Discard has to remove it before the record
  // goes.
  Config()->AddPropertyPointer(UsageKey(id).c_str(), &survivor->cpuUsage, Core::CProperty::eNone);
}

// Only the period of env is used. During a frame true means queued, not that the id exists.
bool CProcessManager::SetProcessPeriod(Long id, const CPMExecEnv& env) {
  if (m_executing) {
    m_commands.push_back({PMCommand::eSetPeriod, id, env});
    return true;
  }
  return Retime(id, env.periodms);
}

// Moves a top-level process between the timed and the per-frame list; the record stays as it is.
bool CProcessManager::Retime(Long id, ULong period) {
  ProcessRecord* record = FindRecord(id);
  if (record == nullptr || record->parent != nullptr) return false;
  // ListHolding chooses by the current period, so the record must leave its list before the period
  // changes and be inserted after. Going from 0 to 50, it is taken from m_perFrame and put into
  // m_timed.
  TakeOut(ListHolding(*record), *record);
  record->period = period;
  InsertOrdered(ListHolding(*record), *record);
  return true;
}

// During a frame true means only that the kill is queued; otherwise false means an unknown id.
bool CProcessManager::KillProcess(Long id) {
  if (m_executing) {
    m_commands.push_back({PMCommand::eKill, id, CPMExecEnv()});
    return true;
  }
  return Remove(id);
}

bool CProcessManager::Remove(Long id) {
  ProcessRecord* record = FindRecord(id);
  if (record == nullptr) return false;
  if (!record->shutDown) {
    // Set before the call, so that a process killing itself inside Shutdown is discarded without a
    // second Shutdown.
    record->shutDown = true;
    AutoPtr<IKelmProcess> process = record->process;
    process->Shutdown(ContextFor(*record, ProcessTime(m_frameEnd)));
    // Shutdown may have removed it already.
    record = FindRecord(id);
    if (record == nullptr) return true;
  }
  // The processes are released once the lists are whole again: a destructor may call back.
  Releases releases;
  Discard(*record, releases);
  return true;
}

// Takes a record and its sub-processes, depth first, out of their lists and the store, with their
// usage properties; no Shutdown is called here.
void CProcessManager::Discard(ProcessRecord& record, Releases& releases) {
  if (Core::CConfigSystem* config = Config()) config->RemoveProperty(UsageKey(record.id).c_str());
  while (!record.subProcesses.empty()) Discard(*record.subProcesses.front(), releases);
  // For a sub-process this list is a member of the parent's record, so children must go before
  // their parent is erased. Taking the record out also lets the caller's loop over the front
  // element end.
  TakeOut(ListHolding(record), record);
  releases.push_back(record.process);
  auto position = std::find_if(m_store.begin(), m_store.end(), [&](const ProcessRecord& r) { return &r == &record; });
  m_store.erase(position);
}

// Works at once even during a frame, as it sets a flag and changes no list. Execute returns before
// the sub-processes, so they rest too; an end time that passes meanwhile still ends the process.
bool CProcessManager::SleepProcess(Long id) {
  ProcessRecord* record = FindRecord(id);
  if (record == nullptr) return false;
  record->sleeping = true;
  AutoPtr<IKelmProcess> process = record->process;
  process->OnSleep(ContextFor(*record, Clock()));
  return true;
}

bool CProcessManager::WakeUpProcess(Long id) {
  ProcessRecord* record = FindRecord(id);
  if (record == nullptr) return false;
  record->sleeping = false;
  AutoPtr<IKelmProcess> process = record->process;
  process->OnWakeUp(ContextFor(*record, Clock()));
  return true;
}

// Null for an unknown id, and for one whose add is still queued.
IKelmProcess* CProcessManager::GetProcess(Long id) {
  ProcessRecord* record = FindRecord(id);
  return record != nullptr ? record->process.Get() : nullptr;
}

Long CProcessManager::GetProcessID(IKelmProcess* process) {
  if (process == nullptr) return -1;
  // Compares the ICommon interface instead of the raw pointers, since one object may be reached
  // through different base pointers.
  ICommon* identity = process->GetInterface(ICommon::iid);
  ProcessRecord* record = FindByIdentity(m_perFrame, identity);
  if (record == nullptr) record = FindByIdentity(m_timed, identity);
  return record != nullptr ? record->id : -1;
}

bool CProcessManager::GetProcessName(Long id, std::string& name, bool& running) {
  ProcessRecord* record = FindRecord(id);
  if (record == nullptr) {
    name = "<Process name not found!>";
    running = true;
    return false;
  }
  name = record->process->GetName();
  running = record->running;
  return true;
}

// Pausing halts process time, not execution: both passes go on running processes, and timed ones
// still fall due by the unpaused clock.
bool CProcessManager::Pause() {
  // A second pause must not forget the time already paused.
  if (!m_paused) {
    m_pauseStart = Clock();
    m_paused = true;
  }
  return true;
}

bool CProcessManager::Resume() {
  if (m_paused) {
    // Paused at 1000 and resumed at 1500, this adds 500, and process time goes on from where it
    // stood.
    m_pausedTotal += Clock() - m_pauseStart;
    m_paused = false;
  }
  return true;
}

ProcessRecord* CProcessManager::FindRecord(Long id) {
  auto position = std::find_if(m_store.begin(), m_store.end(), [id](const ProcessRecord& r) { return r.id == id; });
  return position != m_store.end() ? &*position : nullptr;
}

// The answer follows the record's present parent and period, so it names the right list only while
// these are the ones it was inserted with.
ProcessList& CProcessManager::ListHolding(ProcessRecord& record) {
  if (record.parent != nullptr) return record.parent->subProcesses;
  return record.period > 0 ? m_timed : m_perFrame;
}

// By due, then by priority, higher first; a new record goes after the equal ones.
void CProcessManager::InsertOrdered(ProcessList& list, ProcessRecord& record) {
  // With (due 100, priority 5), (100, 1) and (200, 9) in the list, a new (100, 5) goes between the
  // first two.
  auto later = std::find_if(list.begin(), list.end(), [&](const ProcessRecord* other) {
    return other->due > record.due || (other->due == record.due && other->priority < record.priority);
  });
  list.insert(later, &record);
}

// By erase rather than remove: remove hands the node to a list of its own, whose pool is another.
void CProcessManager::TakeOut(ProcessList& list, ProcessRecord& record) {
  // The record must be in this list: erasing the end iterator is undefined.
  list.erase(std::find(list.begin(), list.end(), &record));
}

ProcessRecord* CProcessManager::FindByIdentity(ProcessList& list, ICommon* identity) {
  for (ProcessRecord* record : list) {
    if (record->process->GetInterface(ICommon::iid) == identity) return record;
    if (ProcessRecord* sub = FindByIdentity(record->subProcesses, identity)) return sub;
  }
  return nullptr;
}

// Per-frame list first, then the timed list, each depth first.
void CProcessManager::ForEachRecord(const std::function<void(ProcessRecord&)>& visit) {
  ForEachInList(m_perFrame, visit);
  ForEachInList(m_timed, visit);
}

// Parents come before their children. The visitor must not alter the lists being walked, which is
// why ShutdownAll has requests queued meanwhile.
void CProcessManager::ForEachInList(ProcessList& list, const std::function<void(ProcessRecord&)>& visit) {
  for (ProcessRecord* record : list) {
    visit(*record);
    ForEachInList(record->subProcesses, visit);
  }
}

// Id 7 gives "Kelm.ProcCPUUsage.7"; adding and removing the property both build the name here.
std::string CProcessManager::UsageKey(Long id) { return std::string(UsageDomain) + "." + std::to_string(id); }

}  // namespace Varnoth::Kelm
