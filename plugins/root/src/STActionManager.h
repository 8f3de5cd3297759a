#pragma once
// The application's action manager: a facade of the script image's action manager.
#include "IScript.h"
#include "Mirevo/IActionManager.h"
#include "Script/ProxyBinding.h"

namespace Mirevo {

class CSTActionManager : public Varnoth::CObject<Varnoth::CBaseObject, IActionManager, Varnoth::IScriptProxy> {
public:
  static constexpr Varnoth::ULong implID = 757020;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CSTActionManager";

  CSTActionManager() : m_binding(implID, this) {}
  const char* GetName() override { return "STActionManager"; }
  Varnoth::ULong GetImplID() override { return implID; }
  // A second counter goes up and down with the object's own.
  void AddReference() override;
  Varnoth::Long Release() override;

  Varnoth::Long AddAction(IAction* action) override;
  bool Undo() override;
  bool Redo() override;
  IAction* GetUndoAction() override;

  Varnoth::ULong GetStubID() override { return m_binding.GetStubID(); }
  Varnoth::ULong GetSystemID() override { return m_flag; }
  Varnoth::ULong GetComputerID() override { return m_binding.GetComputerID(); }

private:
  Varnoth::Long m_secondCount = 1;
  Varnoth::CProxyBinding m_binding;
  Varnoth::ULong m_flag = 1;
};

}  // namespace Mirevo
