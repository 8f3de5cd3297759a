// The keyboard focus, an exchange of four messages: the window manager asks the focus grob to
// give the focus up ("KillFocusMsg") and the candidate to take it ("SetFocusMsg"); each answers
// from inside its handler, through its parents, with "LostFocusMsg" or "GetFocusMsg". Answers
// outside an exchange are ignored, so the window manager never sets the focus by itself.
#include "routing/WindowManagerEventProcessor.h"

#include "ErrorHandler.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIContainer.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// Marks an exchange under way for as long as it runs, also when a handler raises an error.
class CFocusExchange {
public:
  explicit CFocusExchange(bool& underWay) : m_underWay(underWay) { m_underWay = true; }
  ~CFocusExchange() { m_underWay = false; }
  CFocusExchange(const CFocusExchange&) = delete;
  CFocusExchange& operator=(const CFocusExchange&) = delete;

private:
  bool& m_underWay;
};

IGrob* ParentGrob(IGrob* grob) {
  Voxadel::IGrobContainer* parent = grob->GetParent();
  return parent != nullptr ? static_cast<IGrob*>(parent->GetInterface(IGrob::iid)) : nullptr;
}

}  // namespace

// The window-manager grob itself never takes the focus: it would be asked for it again and again.
void CWindowManagerEventProcessor::OnSetFocusMsg(IGrob* grob) {
  if (grob->GetInstanceID() == m_focus || grob == m_grob) return;
  CFocusExchange exchange(m_focusChanging);
  m_pendingFocus = grob->GetInstanceID();
  if (AutoPtr<IGrob> focus = Held(m_focus)) InvokeOrFail(focus, "KillFocusMsg", focus->GetInstanceID());
  InvokeOrFail(grob, "SetFocusMsg", m_instanceId);
}

void CWindowManagerEventProcessor::OnGetFocusMsg(IGrob* grob) {
  if (!m_focusChanging || grob->GetInstanceID() != m_pendingFocus) return;
  m_focus = grob->GetInstanceID();
  m_pendingFocus = 0;
  grob->AttachToEvent("geGetFocus", "GetFocusMsg", m_instanceId);
  // Only a panel directly under the window manager moves.
  auto* container = static_cast<IGUIContainer*>(m_grob->GetInterface(IGUIContainer::iid));
  if (container != nullptr) container->BringToFront(grob);
}

// The focus grob, or any grob above it, gives the focus up.
void CWindowManagerEventProcessor::OnKillFocusMsg(IGrob* grob) {
  AutoPtr<IGrob> focus = Held(m_focus);
  if (focus == nullptr || !HoldsFocus(grob)) return;
  CFocusExchange exchange(m_focusChanging);
  m_pendingFocus = 0;
  InvokeOrFail(focus, "KillFocusMsg", m_instanceId);
}

void CWindowManagerEventProcessor::OnLostFocusMsg(IGrob* grob) {
  if (!m_focusChanging || grob->GetInstanceID() != m_focus) return;
  grob->DetachFromEvent("geGetFocus", "GetFocusMsg", m_instanceId);
  m_focus = 0;
}

// Whether `grob` is the focus grob or one of its parents below the window manager.
bool CWindowManagerEventProcessor::HoldsFocus(IGrob* grob) {
  for (IGrob* holder = Held(m_focus); holder != nullptr && holder != m_grob; holder = ParentGrob(holder)) {
    if (holder == grob) return true;
  }
  return false;
}

// A grob in the exchange must take part in it.
void CWindowManagerEventProcessor::InvokeOrFail(IGrob* grob, const char* message, ULong parameter) {
  if (!grob->ExistMessage(message)) Fail(Format("Error trying to invoke %s.", message));
  grob->Invoke(message, static_cast<Long>(parameter));
}

}  // namespace Varnoth::Wexel
