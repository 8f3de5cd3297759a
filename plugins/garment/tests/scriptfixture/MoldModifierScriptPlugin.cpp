// A script class registered by a real plug-in whose objects act as a mold modifier: every call is
// written down with the objects it was handed, each selector answers what the test asked for, and
// "apply:" moves a section of the mold it is handed as a script's modifier would.
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Mirevo/IMold.h"
#include "ModuleContract.h"
#include "MoldModifierScript.h"

namespace {

using namespace Varnoth;
using MoldModifierScriptTesting::MoldModifierScriptCall;
using Script::IScriptObject;
using Script::ScriptArguments;
using Script::ScriptValue;

// One record serves all objects of this class. The test reaches the same instance through the
// exported function below, so what it sets in `answers`, `movedSection` or `shift` counts from the
// next call on.
MoldModifierScriptTesting::MoldModifierScriptRecord record;

// What Selectors() reports. Send does not consult this list, so a new selector needs an entry
// here, and one in `answers` only if it should answer something.
const char* const kSelectors[] = {"name",  "order", "panel:viewport:", "activate", "deactivate", "apply:",
                                  "mold:", "sceneNode:", "actionManager:", "create", "destroy", "selectionChanged"};

// Shifts each point by reading it and writing back the sum: x = 2 with shift.x = 0.5 becomes 2.5.
// A second "apply:" therefore shifts the moved points again.
void MoveSection(Mirevo::IMold* mold) {
  if (mold == nullptr || record.movedSection < 0) return;
  // Converted only after the negative check above; -1 would turn into section 65535.
  auto index = static_cast<std::uint16_t>(record.movedSection);
  AutoPtr<Mirevo::ISection> section = mold->GetSection(index);
  for (std::uint16_t i = 0; i < section->GetNumPoints(); ++i) {
    Math::CPoint3f point;
    section->GetPoint(point, i);
    section->SetPoint(i, point.x + record.shift.x, point.y + record.shift.y, point.z + record.shift.z);
  }
  mold->SetSectionChanged(index, true);
}

class CMoldModifierScript : public CObject<CBaseObject, IScriptObject> {
public:
  static constexpr ULong implID = 7911;
  static constexpr const char* category = "None";
  static constexpr const char* className = "MirevoTesting::CMoldModifierScript";

  // Paired with the destructor, so the count returns to its earlier value once the objects made in
  // between are gone.
  CMoldModifierScript() { ++record.liveObjects; }
  ~CMoldModifierScript() override { --record.liveObjects; }
  const char* GetName() override { return "MoldModifierScript"; }
  ULong GetImplID() override { return implID; }

  ScriptValue Send(const char* selector, const ScriptArguments& arguments, ICommon* proxy) override {
    MoldModifierScriptCall call{selector, {}, proxy};
    for (const ScriptValue& argument : arguments) {
      // Checked before the call is recorded. A null object still passes, as its type is Object,
      // and is noted as null.
      if (!argument.Is<ScriptValue::Object>()) Raise(Format("MoldModifierScript: %s wants objects", selector));
      call.objects.push_back(argument.As<ScriptValue::Object>().Get());
    }
    record.calls.push_back(call);
    if (std::string(selector) == "apply:") {
      ICommon* target = arguments[0].As<ScriptValue::Object>().Get();
      // The mold is asked for by interface id, since the argument arrives as a plain ICommon; an
      // object without that interface is left alone.
      MoveSection(target != nullptr ? static_cast<Mirevo::IMold*>(target->GetInterface(Mirevo::IMold::iid)) : nullptr);
    }
    auto answer = record.answers.find(selector);
    return answer != record.answers.end() ? answer->second : ScriptValue();
  }
  std::vector<std::string> Selectors() override { return {std::begin(kSelectors), std::end(kSelectors)}; }
};

}  // namespace

VARNOTH_MODULE_EXPORT MoldModifierScriptTesting::MoldModifierScriptRecord* MoldModifierScriptRecord() { return &record; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  Varnoth::Core::RegisterClass<CMoldModifierScript>(kernel);
}
