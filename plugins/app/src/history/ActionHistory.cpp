#include "history/ActionHistory.h"

#include <string>
#include <utility>

#include "ErrorHandler.h"

namespace Mirevo::App {

using Varnoth::ICommon;
using Varnoth::Long;
using Varnoth::Script::ScriptArguments;
using Varnoth::Script::ScriptValue;

namespace {

IAction* ActionOf(const ScriptArguments& arguments) {
  ICommon* object = arguments.size() == 1 && arguments[0].Is<ScriptValue::Object>() ? arguments[0].As<ScriptValue::Object>().Get() : nullptr;
  auto* action = object != nullptr ? static_cast<IAction*>(object->GetInterface(IAction::iid)) : nullptr;
  if (action == nullptr) Varnoth::Raise("addAction: takes an action");
  return action;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Selectors

ScriptValue CActionHistory::Send(const char* selector, const ScriptArguments& arguments, ICommon*) {
  const std::string name = selector;
  if (name == "addAction:") return ScriptValue::Int(AddAction(ActionOf(arguments)));
  if (name == "undo") return ScriptValue::Bool(Undo());
  if (name == "redo") return ScriptValue::Bool(Redo());
  if (name == "lastAction") {
    IAction* last = LastAction();
    return last != nullptr ? ScriptValue::Of(last) : ScriptValue();
  }
  if (name == "clear") {
    Clear();
    return ScriptValue::Bool(true);
  }
  if (name == "canUndo") return ScriptValue::Bool(CanUndo());
  if (name == "canRedo") return ScriptValue::Bool(CanRedo());
  Varnoth::Raise(Format("%s does not understand %s", GetName(), selector));
}

std::vector<std::string> CActionHistory::Selectors() {
  return {"addAction:", "undo", "redo", "lastAction", "clear", "canUndo", "canRedo"};
}

// ---------------------------------------------------------------------------------------------------
// The history

Long CActionHistory::AddAction(IAction* action) {
  Varnoth::AutoPtr<IAction> kept(action);
  DropRedoable();
  m_actions.push_back(std::move(kept));
  m_cursor = m_actions.size();
  return 0;
}

// The cursor moves before the action runs, so that an action which reaches the history while it
// undoes finds it consistent; the reference held here keeps the action alive through its own call.
bool CActionHistory::Undo() {
  if (!CanUndo()) return false;
  --m_cursor;
  Varnoth::AutoPtr<IAction> action = m_actions[m_cursor];
  return action->Undo();
}

bool CActionHistory::Redo() {
  if (!CanRedo()) return false;
  Varnoth::AutoPtr<IAction> action = m_actions[m_cursor];
  ++m_cursor;
  return action->Redo();
}

IAction* CActionHistory::LastAction() const { return CanUndo() ? m_actions[m_cursor - 1].Get() : nullptr; }

// The list is put right before the actions go, so that an action released here finds the history
// consistent.
void CActionHistory::Clear() {
  ActionList released;
  released.swap(m_actions);
  m_cursor = 0;
}

void CActionHistory::DropRedoable() {
  ActionList released(m_actions.begin() + static_cast<std::ptrdiff_t>(m_cursor), m_actions.end());
  m_actions.resize(m_cursor);
}

}  // namespace Mirevo::App
