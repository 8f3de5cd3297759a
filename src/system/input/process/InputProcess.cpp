/*
 * Drives the input system from the process manager: Init looks it up in "Kelm.tactor", so
 * CDITactor::Init has to have run before, and Exec passes both times on to Update.
 */
#include "process/InputProcess.h"

#include "ConfigSystem.h"
#include "Kernel.h"

namespace Varnoth::Tactor {

void CInputProcess::Init(const Kelm::CKelmExecutionContext&) {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  m_tactor = static_cast<ITactor*>(config.GetProperty("Kelm.tactor").GetInterface(ITactor::iid));
  if (m_tactor == nullptr) Raise("Kelm.tactor holds no input system");
  m_tactor->Reacquire();
  m_tactor->LoadMappings();
}

Kelm::IKelmProcess::ExecAction CInputProcess::Exec(const Kelm::CKelmExecutionContext& context) {
  // Without an input system the process idles but keeps running.
  if (m_tactor != nullptr) m_tactor->Update(context.uiTimeMs, context.uiSysIniTimeMs);
  return eKeepRunning;
}

void CInputProcess::Shutdown(const Kelm::CKelmExecutionContext&) { m_tactor = nullptr; }

}  // namespace Varnoth::Tactor
