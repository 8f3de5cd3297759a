#pragma once
// The undo history: the script-side instances of "ActionManager", reached through the action
// manager's facade. It keeps the very actions it is given (a counted reference each, never a copy)
// and a cursor between the undoable ones and the redoable ones; adding runs nothing.
#include <cstddef>
#include <vector>

#include "Mirevo/IActionManager.h"
#include "Script/ScriptObject.h"

namespace Mirevo::App {

class CActionHistory : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::Script::IScriptObject> {
public:
  static constexpr Varnoth::ULong implID = 910003;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::App::CActionHistory";

  const char* GetName() override { return "ActionHistory"; }
  Varnoth::ULong GetImplID() override { return implID; }

  Varnoth::Script::ScriptValue Send(const char* selector, const Varnoth::Script::ScriptArguments& arguments,
                                    Varnoth::ICommon* proxy) override;
  std::vector<std::string> Selectors() override;

  Varnoth::Long AddAction(IAction* action);
  bool Undo();
  bool Redo();
  IAction* LastAction() const;
  void Clear();
  bool CanUndo() const { return m_cursor > 0; }
  bool CanRedo() const { return m_cursor < m_actions.size(); }

private:
  using ActionList = std::vector<Varnoth::AutoPtr<IAction>>;
  // Releases the actions after the cursor.
  void DropRedoable();

  ActionList m_actions;   // oldest first
  std::size_t m_cursor = 0;  // the actions before it are undoable, the rest redoable
};

}  // namespace Mirevo::App
