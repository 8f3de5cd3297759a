/*
 * Keeps a checked flag and a grob property in step, in both directions. A click sets the flag
 * first and then the property, so the notification finds them equal and the click handler alone
 * announces the change. An outside write or a message goes the other way: the property changes
 * first, and TakeWrittenState brings the flag along and announces it. OnPaint passes the flag as
 * the down state, so a checked button looks like a held one.
 */
#include "buttons/CheckButtonEventProcessor.h"

#include "Voxadel/IGrob.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char* kCheckedProperty = "CheckButtonData.bPressed";
// In the order of the enum Event, which indexes the handles that Init stores.
constexpr const char* kEventNames[] = {"geCheckedButton", "geUncheckedButton", "geDoubleClicked"};
// In the order of the enum Message, starting at eGUIMessageCount.
constexpr const char* kMessageNames[] = {"CheckMsg", "UncheckMsg"};

}  // namespace

void CCheckButtonEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  m_checkedHandle = Grob()->AddProperty(kCheckedProperty, "", false, Voxadel::ePropertyModeDefault);
  m_checked = false;
}

void CCheckButtonEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  // Skips a property that is already gone; a second removal is harmless because the handle is
  // zeroed.
  if (m_checkedHandle != 0 && Grob()->GetPropertyName(m_checkedHandle) != nullptr) {
    Grob()->RemoveProperty(m_checkedHandle);
  }
  m_checkedHandle = 0;
}

void CCheckButtonEventProcessor::AddRepresentationProperties() {
  CEventProcessor::AddRepresentationProperties();
  if (DefaultRepresentation() == 0) return;  // the grob draws through "ControlForms."
  const ULong downOver = AddRepresentationProperty(CButtonLook::kDownOverRepresentation);
  const ULong down = AddRepresentationProperty(CButtonLook::kDownRepresentation);
  m_look.SetPressedRepresentations(downOver, down);
}

void CCheckButtonEventProcessor::RemoveRepresentationProperties() {
  CEventProcessor::RemoveRepresentationProperties();
  m_look.RemovePressedRepresentations(Grob());
}

void CCheckButtonEventProcessor::Init() {
  CEventProcessor::Init();
  m_look.Init(Grob(), {RepresentationHandle(), DefaultRepresentation(), SelectedRepresentation(),
                       DisabledRepresentation()});
  for (int event = 0; event < eEventCount; ++event) {
    m_events[event] = Grob()->AddEvent(kEventNames[event], kBaseComponent);
  }
}

void CCheckButtonEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                                std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

// The write's notification does the rest.
void CCheckButtonEventProcessor::Invoke(ULong index, Long parameter) {
  // The base's messages pass before the disabled test below, which holds back only the two check
  // messages.
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index >= eMessageCount || IsDisabled() || m_checkedHandle == 0) return;
  // True for eCheckMsg, false for eUncheckMsg. Checking a button that is already checked announces
  // nothing, as TakeWrittenState sees no difference.
  Grob()->SetProperty(m_checkedHandle, index == eCheckMsg);
}

Core::INotifyListener::ListenerRetInfo CCheckButtonEventProcessor::Notify(const FastString& key,
                                                                         Core::INotifier* notifier,
                                                                         Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  if (written != 0 && written == m_checkedHandle) TakeWrittenState();
  return eContinue;
}

void CCheckButtonEventProcessor::TakeWrittenState() {
  // Starts from the current state, so a read that yields nothing counts as no change.
  bool checked = m_checked;
  Grob()->GetProperty(m_checkedHandle, checked);
  if (checked == m_checked) return;
  // Stored before the announcement, so a listener that writes the property in answer is compared
  // with the new state.
  m_checked = checked;
  if (m_events[eCheckedEvent] != 0) Announce(checked);  // the events come with Init
  m_look.Changed();
}

void CCheckButtonEventProcessor::OnLeftButtonDown(Voxadel::IGrob*) {
  if (!IsInBBox()) return;
  // Fixed before the focus message goes out: whatever that sets off, the click ends in this state.
  const bool checked = !m_checked;
  InvokeOnWindowManager("SetFocusMsg");
  // Must precede the write. From unchecked, the flag becomes true, the property follows, Notify
  // reads true against true and returns, and the parent hears "Checked" once. The other way round
  // it would hear it twice.
  m_checked = checked;
  Grob()->SetProperty(m_checkedHandle, checked);
  Announce(checked);
  m_look.Changed();
}

void CCheckButtonEventProcessor::OnLeftButtonDoubleClick(Voxadel::IGrob* message) {
  // The second press of a quick pair arrives here. Taken as a press, it toggles again, so off goes
  // to on and back to off; taken as a double click, it leaves the state alone.
  if (!UsesDoubleClick()) {
    OnLeftButtonDown(message);
    return;
  }
  InvokeOnParent("DblClicked");
  Throw(m_events[eDoubleClickedEvent]);
}

void CCheckButtonEventProcessor::Announce(bool checked) {
  InvokeOnParent(checked ? "Checked" : "Unchecked");
  Throw(m_events[checked ? eCheckedEvent : eUncheckedEvent]);
}

void CCheckButtonEventProcessor::OnMouseIn(Voxadel::IGrob* message) {
  CEventProcessor::OnMouseIn(message);
  m_look.Changed();
}

void CCheckButtonEventProcessor::OnMouseOut(Voxadel::IGrob* message) {
  CEventProcessor::OnMouseOut(message);
  m_look.Changed();
}

void CCheckButtonEventProcessor::OnEnabled() {
  CEventProcessor::OnEnabled();
  m_look.Changed();
}

void CCheckButtonEventProcessor::OnDisabled() {
  CEventProcessor::OnDisabled();
  m_look.Changed();
}

void CCheckButtonEventProcessor::OnPaint(Voxadel::IGrob*) {
  m_look.Show(Grob(), IsDisabled(), IsInBBox(), m_checked);
  PaintSubGrobs();
}

}  // namespace Varnoth::Wexel
