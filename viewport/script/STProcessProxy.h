#pragma once
// A process of the window layer run by a script: each process step calls a method of the script
// object bound to this proxy, with the execution context handed through as an opaque pointer.
#include "IScript.h"
#include "Kelm/BaseKelmProcess.h"
#include "Script/ProxyBinding.h"

namespace Mirevo {

class CSTProcessProxy : public Varnoth::CObject<Varnoth::Kelm::CBaseKelmProcess, Varnoth::IScriptProxy> {
public:
  using ULong = Varnoth::ULong;
  using Long = Varnoth::Long;
  using CKelmExecutionContext = Varnoth::Kelm::CKelmExecutionContext;

  static constexpr ULong implID = 493012;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CSTProcessProxy";

  // The script methods of the process steps, called with the process interface's id.
  enum ScriptMethod : ULong { eInitMethod = 4, eExecMethod = 5, eShutdownMethod = 6, eSleepMethod = 7, eWakeUpMethod = 8 };

  // Binds itself to a script object through the engine of "Script.script", which must exist.
  CSTProcessProxy();
  CSTProcessProxy(const CSTProcessProxy&) = delete;
  CSTProcessProxy& operator=(const CSTProcessProxy&) = delete;

  const char* GetName() override { return "CSTProcessProxy"; }
  ULong GetImplID() override { return implID; }

  // IKelmProcess
  void Init(const CKelmExecutionContext& context) override;
  // What the script answered; ends the process when the engine could not run the method.
  ExecAction Exec(const CKelmExecutionContext& context) override;
  // The script object is let go once its shutdown method has run.
  void Shutdown(const CKelmExecutionContext& context) override;
  void OnSleep(const CKelmExecutionContext& context) override;
  void OnWakeUp(const CKelmExecutionContext& context) override;
  Varnoth::ICommon* Signal(const char*, Varnoth::ICommon*) override { return nullptr; }

  // IScriptProxy
  ULong GetStubID() override { return m_binding.GetStubID(); }
  ULong GetSystemID() override { return m_flag; }
  ULong GetComputerID() override { return m_binding.GetComputerID(); }

protected:
  ~CSTProcessProxy() override = default;

private:
  // Calls the method with the context as its one argument; false, with a log line, when the engine
  // could not run it.
  bool CallWithContext(ScriptMethod method, const CKelmExecutionContext& context);

  Varnoth::CProxyBinding m_binding;
  ULong m_flag = 1;
};

}  // namespace Mirevo
