#pragma once
// The window layer as every other library reaches it, through the property "Kelm.kelm": the run of
// the application, the process scheduler and the subsystem list.
#include <string>

#include "BaseObject.h"
#include "Kelm/IKelmProcess.h"
#include "Kelm/PMExecEnv.h"

namespace Varnoth::Kelm {

// Set by Run when a failure ended the run, until the window layer's object is released.
constexpr const char kRunFailedKey[] = "Kelm.bRunFailed";

class IKelm : public ICommon {
public:
  static constexpr Long iid = 4;

  virtual void Run(ULong rootProcessImplID) = 0;
  // Ids count up from 1 and are never given again.
  virtual Long AddProcess(IKelmProcess* process, const CPMExecEnv& env) = 0;
  // 0 when the parent is unknown; the id is used up all the same.
  virtual Long AddSubProcess(IKelmProcess* process, Long parentID, const CPMExecEnv& env) = 0;
  // Only env.periodms is read.
  virtual bool SetProcessPeriod(Long id, const CPMExecEnv& env) = 0;
  virtual bool KillProcess(Long id) = 0;
  virtual bool SleepProcess(Long id) = 0;
  virtual bool WakeUpProcess(Long id) = 0;
  // No reference is added.
  virtual IKelmProcess* GetProcess(Long id) = 0;
  // -1 when the process is not scheduled.
  virtual Long GetProcessID(IKelmProcess* process) = 0;
  virtual bool GetProcessName(Long id, std::string& name, bool& running) = 0;
  virtual bool Pause() = 0;
  virtual bool Resume() = 0;
  virtual void Quit() = 0;
  virtual Long GetRootProcessID() = 0;
  // Takes an IKelmSubSystem view and holds a reference to it.
  virtual void AddSubSystem(ICommon* subSystem) = 0;

protected:
  ~IKelm() = default;
};

}  // namespace Varnoth::Kelm
