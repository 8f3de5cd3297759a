/*
 * Forwards each call to the script image through the binding, by method number under the
 * interface's id. Undo, Redo and GetUndoAction then pop the answer the call left.
 */
#include "STActionManager.h"

namespace Mirevo {

using Varnoth::Long;

void CSTActionManager::AddReference() {
  ++m_secondCount;
  CObject::AddReference();
}

Long CSTActionManager::Release() {
  --m_secondCount;
  return CObject::Release();
}

Long CSTActionManager::AddAction(IAction* action) {
  return m_binding.Call(4, IActionManager::iid, {{IAction::iid, action}});
}

bool CSTActionManager::Undo() {
  m_binding.Call(5, IActionManager::iid);
  return m_binding.Pop<bool>(Varnoth::Core::eTagBool);
}

bool CSTActionManager::Redo() {
  m_binding.Call(6, IActionManager::iid);
  return m_binding.Pop<bool>(Varnoth::Core::eTagBool);
}

IAction* CSTActionManager::GetUndoAction() {
  m_binding.Call(7, IActionManager::iid);
  // Pop is given IAction's id, so its ICommon pointer can be cast back.
  return static_cast<IAction*>(m_binding.Pop<Varnoth::ICommon*>(IAction::iid));
}

}  // namespace Mirevo
