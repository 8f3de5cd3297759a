#pragma once
// The process a running timer schedules: each run ticks the timer, until the timer stops it.
#include "Kelm/BaseKelmProcess.h"

namespace Varnoth::Kelm {

class CKelmTimer;

class CKelmTimerProcess : public CBaseKelmProcess {
public:
  explicit CKelmTimerProcess(CKelmTimer* owner) : m_owner(owner) {}
  const char* GetName() override { return "KelmTimer"; }
  void Init(const CKelmExecutionContext&) override { m_stop = false; }
  // Ends without a tick once stopped: a run still pending after Stop must not reach the timer.
  ExecAction Exec(const CKelmExecutionContext& context) override;
  void SetStop() { m_stop = true; }

protected:
  ~CKelmTimerProcess() override = default;

private:
  CKelmTimer* m_owner;
  bool m_stop = false;
};

}  // namespace Varnoth::Kelm
