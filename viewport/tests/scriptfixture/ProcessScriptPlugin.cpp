// A script class registered by a real plug-in whose objects act as a scheduled process: every step
// is written down with the context it was handed, and the step answers what the test asked for.
#include "ErrorHandler.h"
#include "Kelm/KelmExecutionContext.h"
#include "Kernel.h"
#include "ModuleContract.h"
#include "ProcessScript.h"
#include "Script/ScriptObject.h"

namespace {

using namespace Varnoth;
using Script::IScriptObject;
using Script::ScriptArguments;
using Script::ScriptValue;
using ProcessScriptTesting::ProcessScriptCall;

// The one instance in the plug-in, shared by every script object it makes. Nothing here clears it,
// so calls pile up in order across objects and tests see the sum.
ProcessScriptTesting::ProcessScriptRecord record;

const char* const kStepSelectors[] = {"init:", "exec:", "shutdown:", "sleep:", "wakeUp:"};

class CProcessScript : public CObject<CBaseObject, IScriptObject> {
public:
  static constexpr ULong implID = 7901;
  static constexpr const char* category = "None";
  static constexpr const char* className = "MirevoTesting::CProcessScript";

  CProcessScript() { ++record.liveObjects; }
  ~CProcessScript() override { --record.liveObjects; }
  const char* GetName() override { return "ProcessScript"; }
  ULong GetImplID() override { return implID; }

  // Anything but a single opaque pointer raises before the record is touched, so a rejected call
  // leaves no entry.
  ScriptValue Send(const char* selector, const ScriptArguments& arguments, ICommon* proxy) override {
    if (arguments.size() != 1 || !arguments[0].Is<ScriptValue::Pointer>())
      Raise(Format("ProcessScript: %s wants the context as an opaque pointer", selector));
    // The pointer carries no type, so the cast relies on the sender having pushed a
    // CKelmExecutionContext.
    const auto* context = static_cast<const Kelm::CKelmExecutionContext*>(arguments[0].As<ScriptValue::Pointer>().address);
    // The process ID is copied during the call, so a test can check it without reading through the
    // stored context later. A null context is recorded too, with ID 0.
    record.calls.push_back(ProcessScriptCall{selector, context, context != nullptr ? context->processID : 0, proxy});
    // Compared as text, since the selector's address says nothing about its content. Every other
    // selector, listed or not, gets an empty value.
    if (std::string(selector) == "exec:") return ScriptValue::Int(record.stepAnswer);
    return ScriptValue();
  }
  std::vector<std::string> Selectors() override { return {std::begin(kStepSelectors), std::end(kStepSelectors)}; }
};

}  // namespace

// Points into the plug-in's own static storage, so it is good only while the plug-in stays loaded.
VARNOTH_MODULE_EXPORT ProcessScriptTesting::ProcessScriptRecord* ProcessScriptRecord() { return &record; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CProcessScript>(kernel);
}
