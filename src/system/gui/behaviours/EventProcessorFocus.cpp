// The keyboard focus as the widget base passes it along: the focused grob and every ancestor up to
// the window manager read "LocalState.bSelected" true. The window manager runs the exchange; a
// grob takes the focus on "SetFocusMsg" and tells its parent with "GetFocusMsg", gives it up on
// "KillFocusMsg" and tells its parent with "LostFocusMsg", and each ancestor passes the focused
// grob's id on until it meets one that already agrees.
#include "Voxadel/IGrobContainer.h"
#include "Wexel/EventProcessor.h"
#include "Wexel/IGUIContainer.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

// A click asks for the focus.
void CEventProcessor::OnLeftButtonDown(IGrob*) { InvokeOnWindowManager("SetFocusMsg"); }

void CEventProcessor::OnSetFocus(IGrob*) {
  if (!m_selected && m_selectable) TakeFocus(m_instanceId);
  // A grob that takes no focus hands it back at once.
  if (!m_selectable) InvokeOnWindowManager("KillFocusMsg");
}

// A descendant took the focus: the chain stops at the first ancestor already selected.
void CEventProcessor::OnGetFocus(IGrob* child) {
  if (child == nullptr || m_selected || !m_selectable) return;
  auto* container = static_cast<IGUIContainer*>(m_grob->GetInterface(IGUIContainer::iid));
  if (container != nullptr && RaisesFocusedChild()) container->BringToFront(child);
  TakeFocus(child->GetInstanceID());
}

void CEventProcessor::OnKillFocus(IGrob*) {
  if (m_selected) GiveUpFocus(m_instanceId);
}

void CEventProcessor::OnLostFocus(IGrob* child) {
  if (child != nullptr && m_selected) GiveUpFocus(child->GetInstanceID());
}

void CEventProcessor::TakeFocus(ULong focused) {
  m_selected = true;
  WriteFlag(eSelectedFlag, true);
  InvokeOn(ParentGrob(), "GetFocusMsg", static_cast<Long>(focused));
  Throw(m_events[eGetFocusEvent]);
}

void CEventProcessor::GiveUpFocus(ULong focused) {
  m_selected = false;
  WriteFlag(eSelectedFlag, false);
  InvokeOn(FocusParent(), "LostFocusMsg", static_cast<Long>(focused));
  Throw(m_events[eLostFocusEvent]);
}

Voxadel::IGrob* CEventProcessor::FocusParent() const {
  if (!m_changingParent) return ParentGrob();
  return m_previousParent != nullptr ? static_cast<IGrob*>(m_previousParent->GetInterface(IGrob::iid)) : nullptr;
}

// A focused grob that goes gives the focus back.
void CEventProcessor::OnDestroy() {
  if (m_selected) InvokeOnWindowManager("KillFocusMsg");
}

// A focused grob that moves gives the focus back while it still knows the parent it left, so that
// "LostFocusMsg" clears the old chain and not the new one.
void CEventProcessor::OnSetParent(Voxadel::IGrobContainer* previous, Voxadel::IGrobContainer*) {
  struct ChangingParent {
    CEventProcessor& self;
    ChangingParent(CEventProcessor& processor, Voxadel::IGrobContainer* previous) : self(processor) {
      self.m_previousParent = previous;
      self.m_changingParent = true;
    }
    ~ChangingParent() {
      self.m_previousParent = nullptr;
      self.m_changingParent = false;
    }
  } changing(*this, previous);
  if (m_selected) InvokeOnWindowManager("KillFocusMsg");
}

}  // namespace Varnoth::Wexel
