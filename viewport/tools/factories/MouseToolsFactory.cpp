/*
 * Translates the four mouse slots into IToolAction calls on the active tool, with the traits
 * deciding the two points where factories differ.
 */
#include "tools/factories/MouseToolsFactory.h"

namespace Mirevo {

CMouseToolsFactory::CMouseToolsFactory(const MouseFactoryTraits& traits, const FactorySlots& slots)
    : CSlotToolsFactory(traits.factoryID, traits.toolsID, slots), m_traits(traits) {}

void CMouseToolsFactory::Forward(int slot, CNotificationInfo* info) {
  if (m_toolAction == nullptr) return;
  switch (slot) {
    case eLeftDown: return m_toolAction->OnMouseDown(info);
    case eLeftUp: return m_toolAction->OnMouseUp(info);
    case eRightUp:
      // A right-button release arrives as OnReset, not as OnMouseUp.
      if (m_traits.rightReleaseReachesTool) m_toolAction->OnReset(info);
      return;
    case eMouseMove: return m_toolAction->OnMouseMove(info);
    default: return;
  }
}

// Both pointers are replaced together, so they belong to the same tool.
void CMouseToolsFactory::TakeInterfaces(ITool* tool) {
  m_toolAction = static_cast<IToolAction*>(tool->GetInterface(IToolAction::iid));
  m_kindInterface = tool->GetInterface(m_traits.kindInterface);
}

void CMouseToolsFactory::ForgetInterfaces() {
  // Without the flag both pointers stay until the next activation.
  if (!m_traits.resetForgetsTool) return;
  m_toolAction = nullptr;
  m_kindInterface = nullptr;
}

}  // namespace Mirevo
