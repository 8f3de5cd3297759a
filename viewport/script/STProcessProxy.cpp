/*
 * Turns each process step into one call through the script binding and checks its answer code
 * before going on. A call that did not run is logged with its reason and otherwise dropped, except
 * in Exec, which needs a result. The binding must stay registered until Shutdown has made its
 * call, since Shutdown unregisters it.
 */
#include "script/STProcessProxy.h"

#include "Kernel.h"
#include "Logger.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

const char* WhyNotRun(Long answer) {
  switch (answer) {
    case Core::eInvokeUnknownIds: return "the engine knows no script object for it";
    case Core::eInvokeNoSelector: return "its stub names no selector for the method";
    default: return "the engine answered an unknown code";
  }
}

void LogNotRun(ULong method, Long answer) {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo", "Warning: %s (class %u) could not run script method %u of interface %u: %s",
                CSTProcessProxy::className, CSTProcessProxy::implID, method,
                static_cast<ULong>(Kelm::IKelmProcess::iid), WhyNotRun(answer));
  }
}

}  // namespace

CSTProcessProxy::CSTProcessProxy() : m_binding(implID, this) {}

bool CSTProcessProxy::CallWithContext(ScriptMethod method, const CKelmExecutionContext& context) {
  // The script gets the address of the caller's context, not a copy.
  Long answer = m_binding.Call(method, Kelm::IKelmProcess::iid, {{Core::eTagPointer, &context}});
  if (answer == Core::eInvokeRan) return true;
  LogNotRun(method, answer);
  return false;
}

void CSTProcessProxy::Init(const CKelmExecutionContext& context) { CallWithContext(eInitMethod, context); }

Kelm::IKelmProcess::ExecAction CSTProcessProxy::Exec(const CKelmExecutionContext& context) {
  // The integer is popped only after a call that ran; otherwise there is no answer of this call to
  // read.
  if (!CallWithContext(eExecMethod, context)) return eEndProcess;
  return static_cast<ExecAction>(m_binding.PopInteger());
}

void CSTProcessProxy::Shutdown(const CKelmExecutionContext& context) {
  CallWithContext(eShutdownMethod, context);
  m_binding.Unregister();
}

void CSTProcessProxy::OnSleep(const CKelmExecutionContext& context) { CallWithContext(eSleepMethod, context); }

void CSTProcessProxy::OnWakeUp(const CKelmExecutionContext& context) { CallWithContext(eWakeUpMethod, context); }

}  // namespace Mirevo
