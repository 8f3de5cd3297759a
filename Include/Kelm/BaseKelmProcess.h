#pragma once
// The default process, from which the processes of every library derive. It is a notifier, so that
// a process can publish slots of its own.
#include "Kelm/IKelmProcess.h"
#include "Notifier.h"

namespace Varnoth::Kelm {

class CBaseKelmProcess : public CObject<Core::CBaseNotifier, IKelmProcess> {
public:
  static constexpr ULong implID = 598542;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Kelm::CBaseKelmProcess";

  CBaseKelmProcess() = default;
  // A copy gets fresh slots of its own and no listeners.
  CBaseKelmProcess(const CBaseKelmProcess&) = default;
  CBaseKelmProcess& operator=(const CBaseKelmProcess&) = default;

  const char* GetName() override { return "CBaseKelmProcess"; }
  ULong GetImplID() override { return 0; }

  void Init(const CKelmExecutionContext&) override {}
  ExecAction Exec(const CKelmExecutionContext&) override { return eKeepRunning; }
  void Shutdown(const CKelmExecutionContext&) override {}
  void OnSleep(const CKelmExecutionContext&) override {}
  void OnWakeUp(const CKelmExecutionContext&) override {}
  ICommon* Signal(const char*, ICommon*) override { return nullptr; }

protected:
  ~CBaseKelmProcess() override;
};

}  // namespace Varnoth::Kelm
