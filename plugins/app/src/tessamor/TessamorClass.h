#pragma once
// The class side of the script class "Tessamor": "current" builds the application the first time it
// is sent and answers that same application ever after.
#include "Script/ScriptObject.h"

namespace Mirevo::App {

class CTessamorClass : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::Script::IScriptObject> {
public:
  static constexpr Varnoth::ULong implID = 910001;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::App::CTessamorClass";

  const char* GetName() override { return "TessamorClass"; }
  Varnoth::ULong GetImplID() override { return implID; }

  Varnoth::Script::ScriptValue Send(const char* selector, const Varnoth::Script::ScriptArguments& arguments,
                                    Varnoth::ICommon* proxy) override;
  std::vector<std::string> Selectors() override { return {"current"}; }

private:
  Varnoth::ICommon* Current();

  Varnoth::AutoPtr<Varnoth::ICommon> m_application;
};

}  // namespace Mirevo::App
