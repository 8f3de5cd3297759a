#pragma once
// Undoable actions and the application's action manager, published as "Mirevo.ActionManager".
#include "BaseObject.h"

namespace Mirevo {

class IAction : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 386536;
  virtual bool Undo() = 0;
  virtual bool Redo() = 0;

protected:
  ~IAction() = default;
};

class IActionManager : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 310975;
  // The manager keeps its own reference to the action; the caller may release its own right after.
  virtual Varnoth::Long AddAction(IAction* action) = 0;
  virtual bool Undo() = 0;
  virtual bool Redo() = 0;
  // The action the next Undo would undo, or null.
  virtual IAction* GetUndoAction() = 0;

protected:
  ~IActionManager() = default;
};

}  // namespace Mirevo
