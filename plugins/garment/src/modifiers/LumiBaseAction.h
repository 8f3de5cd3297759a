#pragma once
// The base of the plug-in's undo actions: an engine object with IAction. A derived action holds what
// one edit needs to be undone and redone (as a rule a plain pointer to its modifier, which the
// application's history outlives only after clearing itself).
#include "BaseObject.h"
#include "Mirevo/IActionManager.h"

namespace Mirevo {

class CLumiBaseAction : public Varnoth::CObject<Varnoth::CBaseObject, IAction> {
public:
  // No library registers it: actions are never made by id.
  static constexpr Varnoth::ULong implID = 868744;

  const char* GetName() override { return "CLumiBaseAction"; }
  Varnoth::ULong GetImplID() override { return implID; }

protected:
  ~CLumiBaseAction() override = default;
};

}  // namespace Mirevo
