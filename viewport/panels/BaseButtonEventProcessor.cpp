/*
 * Turns mouse messages into one held flag and derives the button's property, events and look from
 * it. A press sets the flag through SetHeld, which also writes the property, and then tells the
 * window manager, the parent and the event's listeners; a release undoes this in the same manner.
 * Mouse and enable messages only request a repaint, and OnPaint later picks the look from the
 * disabled, hover and held states. Init has to run before input, since it fills the event handles
 * that the handlers throw.
 */
#include "panels/BaseButtonEventProcessor.h"

#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrob.h"
#include "Wexel/ButtonLook.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kPressedProperty = "ButtonData.bPressed";
constexpr const char* kEventNames[] = {"gePressedButton", "geReleasedButton", "geDoubleClicked"};

// Removes a property the grob still has (it may be taken apart already).
void RemoveIfPresent(Voxadel::IGrob* grob, ULong& handle) {
  // Zeroing the handle makes a second call harmless and lets the tests against 0 elsewhere treat
  // the property as absent.
  if (handle != 0 && grob->GetPropertyName(handle) != nullptr) grob->RemoveProperty(handle);
  handle = 0;
}

}  // namespace

void CBaseButtonEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  m_pressedHandle = Grob()->AddProperty(kPressedProperty, "", false, Voxadel::ePropertyModeDefault);
  m_pressed = false;
}

void CBaseButtonEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  RemoveIfPresent(Grob(), m_pressedHandle);
}

// Without a default representation both handles stay 0.
void CBaseButtonEventProcessor::AddRepresentationProperties() {
  CEventProcessor::AddRepresentationProperties();
  if (DefaultRepresentation() == 0) return;  // no "soRepresentation": the look goes by name
  m_downOverRepresentation = AddRepresentationProperty(Wexel::CButtonLook::kDownOverRepresentation);
  m_downRepresentation = AddRepresentationProperty(Wexel::CButtonLook::kDownRepresentation);
}

void CBaseButtonEventProcessor::RemoveRepresentationProperties() {
  CEventProcessor::RemoveRepresentationProperties();
  RemoveIfPresent(Grob(), m_downOverRepresentation);
  RemoveIfPresent(Grob(), m_downRepresentation);
}

void CBaseButtonEventProcessor::Init() {
  CEventProcessor::Init();
  if (!Grob()->ExistProperty("sRepresentationActive", &m_activeRepresentation)) m_activeRepresentation = 0;
  // Makes the first paint set the look, even before any mouse message arrives.
  m_repaint = true;
  for (int event = 0; event < eEventCount; ++event) {
    // The Event values index kEventNames, so both must keep the same order.
    m_events[event] = Grob()->AddEvent(kEventNames[event], Wexel::kBaseComponent);
  }
}

// Only the mouse holds the button: what others write is put back.
Core::INotifyListener::ListenerRetInfo CBaseButtonEventProcessor::Notify(const FastString& key,
                                                                        Core::INotifier* notifier,
                                                                        Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong written = Wexel::OwnPropertyWritten(key, Grob(), info);
  // The test against 0 keeps an unrelated write from matching a property that was not added.
  // m_setting breaks the loop: WritePressed changes the same property, and its own notification
  // must not start another write.
  if (written != 0 && written == m_pressedHandle && !m_setting) WritePressed();
  return eContinue;
}

void CBaseButtonEventProcessor::OnLeftButtonDown(IGrob*) {
  if (!CanPress()) return;
  // Held before anything is told, so that a second press arriving from one of these calls fails
  // CanPress.
  SetHeld(true);
  InvokeOnWindowManager("SetFocusMsg");
  InvokeOnWindowManager("CaptureMouse");
  InvokeOnParent("ButtonDown");
  Throw(m_events[ePressedEvent]);
  // Eight characters name a grob message: this is the window manager's "HideTooltip".
  InvokeOnWindowManager("HideToolTip");
  RequestRepaint();
}

// A release outside ends the press without a click.
void CBaseButtonEventProcessor::OnLeftButtonUp(IGrob*) {
  // A release whose press began elsewhere is ignored, so it neither clicks nor gives back a
  // capture this button never took.
  if (!m_pressed) return;
  SetHeld(false);
  // Comes before the test of the pointer's place, because a release outside must free the mouse
  // too.
  InvokeOnWindowManager("ReleaseMouse", true);
  RequestRepaint();
  if (!IsInBBox()) return;
  InvokeOnParent("ButtonUp");
  Throw(m_events[eReleasedEvent]);
}

void CBaseButtonEventProcessor::OnLeftButtonDoubleClick(IGrob* message) {
  // Here the double click stands in for a second press, so it runs a whole click. The flag is
  // clear afterwards, and a real release that follows does nothing.
  if (!UsesDoubleClick()) {
    OnLeftButtonDown(message);
    OnLeftButtonUp(message);
    return;
  }
  InvokeOnParent("DblClicked");
  Throw(m_events[eDoubleClickedEvent]);
}

void CBaseButtonEventProcessor::OnMouseIn(IGrob* message) {
  CEventProcessor::OnMouseIn(message);
  RequestRepaint();
}

void CBaseButtonEventProcessor::OnMouseOut(IGrob* message) {
  CEventProcessor::OnMouseOut(message);
  RequestRepaint();
}

void CBaseButtonEventProcessor::OnEnabled() {
  CEventProcessor::OnEnabled();
  RequestRepaint();
}

void CBaseButtonEventProcessor::OnDisabled() {
  CEventProcessor::OnDisabled();
  RequestRepaint();
}

// The sub-grobs (a label) are painted whether or not the look changed.
void CBaseButtonEventProcessor::OnPaint(IGrob*) {
  if (m_repaint) ShowLook();
  m_repaint = false;
  PaintSubGrobs();
}

void CBaseButtonEventProcessor::ShowLook() {
  using Wexel::ButtonLook;
  const ButtonLook look = Wexel::ChooseButtonLook(IsDisabled(), IsInBBox(), m_pressed);
  if (RepresentationHandle() == 0) return ShowActiveRepresentation(Wexel::ActiveRepresentationName(look));
  ULong representation = DefaultRepresentation();
  switch (look) {
    case ButtonLook::eDisabled: representation = DisabledRepresentation(); break;
    case ButtonLook::eDownOver: representation = m_downOverRepresentation; break;
    case ButtonLook::eNormalOver: representation = SelectedRepresentation(); break;
    case ButtonLook::eDown: representation = m_downRepresentation; break;
    case ButtonLook::eNormal: break;
  }
  // A look without a representation leaves the previous link in place.
  if (representation != 0) Grob()->CreatePropertyLink(RepresentationHandle(), representation);
}

void CBaseButtonEventProcessor::ShowActiveRepresentation(const char* name) {
  if (m_activeRepresentation != 0) Grob()->SetProperty(m_activeRepresentation, name);
}

void CBaseButtonEventProcessor::SetHeld(bool held) {
  m_pressed = held;
  WritePressed();
}

void CBaseButtonEventProcessor::WritePressed() {
  if (m_pressedHandle == 0) return;
  // Tells Notify, for the length of this write, that the change is the button's own.
  Wexel::COwnWriteScope setting(m_setting);
  Grob()->SetProperty(m_pressedHandle, m_pressed);
}

}  // namespace Mirevo
