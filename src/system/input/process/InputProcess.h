#pragma once
// The process that makes the input system read its devices once per frame.
#include "Kelm/IKelmProcess.h"
#include "Tactor/ITactor.h"

namespace Varnoth::Tactor {

class CInputProcess : public CObject<CBaseObject, Kelm::IKelmProcess> {
public:
  static constexpr ULong implID = 15001;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Tactor::CInputProcess";

  const char* GetName() override { return "CInputProcess"; }
  ULong GetImplID() override { return implID; }

  // Acquires the devices as the focus says, then takes in the mappings the scripts wrote.
  void Init(const Kelm::CKelmExecutionContext& context) override;
  ExecAction Exec(const Kelm::CKelmExecutionContext& context) override;
  void Shutdown(const Kelm::CKelmExecutionContext& context) override;
  void OnSleep(const Kelm::CKelmExecutionContext&) override {}
  void OnWakeUp(const Kelm::CKelmExecutionContext&) override {}
  ICommon* Signal(const char*, ICommon*) override { return nullptr; }

private:
  ITactor* m_tactor = nullptr;  // no reference held: the input system outlives its process
};

}  // namespace Varnoth::Tactor
