/*
 * Turns mouse messages into one pressed flag and lets the rest follow from it. SetPressed stores
 * the flag and mirrors it into the grob's property, LookChanged marks the look as stale, and the
 * next OnPaint chooses the representation from the flag, the mouse position and the disabled
 * state. Init copies the representation handles into m_look and creates the events, so the handles
 * must exist before it and the mouse handlers count on it having run. Notify guards the mirror:
 * the flag is the truth and the property only its copy.
 */
#include "buttons/ButtonEventProcessor.h"

#include "Voxadel/IGrob.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char* kPressedProperty = "ButtonData.bPressed";
// In the order of the enum Event, by which Init and the handlers index; a new enumerator needs a
// name here or Init reads past the end.
constexpr const char* kEventNames[] = {"gePressedButton", "geReleasedButton", "geDoubleClicked"};

}  // namespace

void CButtonEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  m_pressedHandle = Grob()->AddProperty(kPressedProperty, "", false, Voxadel::ePropertyModeDefault);
  m_pressed = false;
}

void CButtonEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  // A null name means the property is already gone. Zeroing the handle afterwards turns
  // WritePressed into a no-op.
  if (m_pressedHandle != 0 && Grob()->GetPropertyName(m_pressedHandle) != nullptr) {
    Grob()->RemoveProperty(m_pressedHandle);
  }
  m_pressedHandle = 0;
}

void CButtonEventProcessor::AddRepresentationProperties() {
  CEventProcessor::AddRepresentationProperties();
  if (DefaultRepresentation() == 0) return;  // the grob draws through "ControlForms."
  // Both handles are plain ULong, so swapped arguments would compile and exchange the two looks.
  const ULong downOver = AddRepresentationProperty(CButtonLook::kDownOverRepresentation);
  const ULong down = AddRepresentationProperty(CButtonLook::kDownRepresentation);
  m_look.SetPressedRepresentations(downOver, down);
}

void CButtonEventProcessor::RemoveRepresentationProperties() {
  CEventProcessor::RemoveRepresentationProperties();
  m_look.RemovePressedRepresentations(Grob());
}

void CButtonEventProcessor::Init() {
  CEventProcessor::Init();
  m_look.Init(Grob(), {RepresentationHandle(), DefaultRepresentation(), SelectedRepresentation(),
                       DisabledRepresentation()});
  for (int event = 0; event < eEventCount; ++event) {
    m_events[event] = Grob()->AddEvent(kEventNames[event], kBaseComponent);
  }
}

// Only the mouse presses a push button: what others write is put back.
Core::INotifyListener::ListenerRetInfo CButtonEventProcessor::Notify(const FastString& key, Core::INotifier* notifier,
                                                                    Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  // WritePressed's own SetProperty notifies too; without the flag it would answer itself
  // endlessly. With m_pressed false, an outside write of true is answered by one write of false,
  // which is let through.
  if (written != 0 && written == m_pressedHandle && !m_writingOwnProperty) WritePressed();
  return eContinue;
}

void CButtonEventProcessor::OnLeftButtonDown(Voxadel::IGrob*) {
  if (!CanPress()) return;
  // Set before anybody is told, so a listener that reads the property finds true.
  SetPressed(true);
  InvokeOnWindowManager("SetFocusMsg");
  InvokeOnWindowManager("CaptureMouse");
  InvokeOnParent("ButtonDown");
  Throw(m_events[ePressedEvent]);
  InvokeOnWindowManager("HideTooltip");
  LookChanged();
}

// A release outside ends the press without a click.
void CButtonEventProcessor::OnLeftButtonUp(Voxadel::IGrob*) {
  if (!m_pressed) return;
  SetPressed(false);
  InvokeOnWindowManager("ReleaseMouse", true);
  LookChanged();
  if (!IsInBBox()) return;
  InvokeOnParent("ButtonUp");
  RunClickAction();
  Throw(m_events[eReleasedEvent]);
}

// The second press of a quick pair arrives here instead of as a button down, so a plain button
// makes a whole click of it. The real release that follows finds m_pressed false and does nothing.
// Both calls are virtual: a derived class gets its own press and release.
void CButtonEventProcessor::OnLeftButtonDoubleClick(Voxadel::IGrob* message) {
  if (!UsesDoubleClick()) {
    OnLeftButtonDown(message);
    OnLeftButtonUp(message);
    return;
  }
  InvokeOnParent("DblClicked");
  Throw(m_events[eDoubleClickedEvent]);
}

void CButtonEventProcessor::OnMouseIn(Voxadel::IGrob* message) {
  CEventProcessor::OnMouseIn(message);
  LookChanged();
}

void CButtonEventProcessor::OnMouseOut(Voxadel::IGrob* message) {
  CEventProcessor::OnMouseOut(message);
  LookChanged();
}

void CButtonEventProcessor::OnEnabled() {
  CEventProcessor::OnEnabled();
  LookChanged();
}

void CButtonEventProcessor::OnDisabled() {
  CEventProcessor::OnDisabled();
  LookChanged();
}

void CButtonEventProcessor::OnPaint(Voxadel::IGrob*) {
  m_look.Show(Grob(), IsDisabled(), IsInBBox(), m_pressed);
  PaintSubGrobs();
}

void CButtonEventProcessor::SetPressed(bool pressed) {
  m_pressed = pressed;
  WritePressed();
}

void CButtonEventProcessor::WritePressed() {
  // No property yet, or no longer: the flag alone holds the state.
  if (m_pressedHandle == 0) return;
  COwnWriteScope writing(m_writingOwnProperty);
  Grob()->SetProperty(m_pressedHandle, m_pressed);
}

}  // namespace Varnoth::Wexel
