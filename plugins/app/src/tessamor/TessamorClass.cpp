#include "tessamor/TessamorClass.h"

#include <cstring>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "application/Application.h"

namespace Mirevo::App {

using Varnoth::ICommon;
using Varnoth::Script::ScriptArguments;
using Varnoth::Script::ScriptValue;

ScriptValue CTessamorClass::Send(const char* selector, const ScriptArguments&, ICommon*) {
  if (std::strcmp(selector, "current") == 0) return ScriptValue::Of(Current());
  Varnoth::Raise(Format("%s does not understand %s", GetName(), selector));
}

// The application is kept before it starts: a start that fails half-way is never followed by a
// second application publishing the same keys.
ICommon* CTessamorClass::Current() {
  if (m_application != nullptr) return m_application;
  Varnoth::AutoPtr<ICommon> made = Varnoth::Core::CKernel::GetInstance().CreateObject(CApplication::implID);
  auto* process = static_cast<Varnoth::Kelm::IKelmProcess*>(made->GetInterface(Varnoth::Kelm::IKelmProcess::iid));
  auto* application = dynamic_cast<CApplication*>(process);
  if (application == nullptr) Varnoth::Raise(Format("Class %u is no application", static_cast<unsigned>(CApplication::implID)));
  m_application = made;
  application->StartUp();
  return m_application;
}

}  // namespace Mirevo::App
