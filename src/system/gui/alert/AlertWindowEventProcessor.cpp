#include "alert/AlertWindowEventProcessor.h"

#include "Voxadel/IGrob.h"
#include "Voxadel/PropertyTypes.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char* kTextProperty = "AlertWindowData.sAlertText";
constexpr const char* kImageProperty = "AlertWindowData.sAlertImage";
constexpr const char* kDefaultText = "WARNING!!!";
constexpr ULong kPropertyLength = 512;
constexpr const char* kImageBitmap = "ControlForms.soRepresentationNormal.soShader0.bitmap";
constexpr const char* kMessageNames[] = {"OkButtonUp", "CancelButtonUp"};
// A button may throw its own "geButtonUp"; the push button throws "geReleasedButton" at a click.
constexpr const char* kButtonUpEvent = "geButtonUp";
constexpr const char* kReleasedEvent = "geReleasedButton";

}  // namespace

void CAlertWindowEventProcessor::AddProperties(const char*) {
  const ULong mode = Voxadel::ePropertyModeDefault;
  Grob()->AddProperty(kTextProperty, "", kDefaultText, kPropertyLength, mode);
  Grob()->AddProperty(kImageProperty, "", "", kPropertyLength, mode);
}

// Properties already gone (removed by someone else) are skipped.
void CAlertWindowEventProcessor::RemoveProperties(const char*) {
  for (const char* name : {kTextProperty, kImageProperty}) {
    if (Grob() != nullptr && Grob()->ExistProperty(name, nullptr)) Grob()->RemoveProperty(name);
  }
}

void CAlertWindowEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  ListenToButton("ButtonOK", kMessageNames[0]);
  ListenToButton("ButtonCANCEL", kMessageNames[1]);
  LinkToPart(kTextProperty, "AlertText", "sText");
  LinkToPart(kImageProperty, "AlertImage", kImageBitmap);
  m_okEvent = Grob()->AddEvent("geOKButton", "");
  m_cancelEvent = Grob()->AddEvent("geCancelButton", "");
}

// Every button of the name is heard, though only the last is kept as the part.
void CAlertWindowEventProcessor::ListenToButton(const char* part, const char* message) {
  for (const AutoPtr<Voxadel::IGrob>& button : ChildrenNamed(Grob(), part)) {
    const char* event = button->ExistEvent(kButtonUpEvent, nullptr) ? kButtonUpEvent : kReleasedEvent;
    button->AttachToEvent(event, message, InstanceId());
  }
}

// The alert's property takes the part's value at once and follows it from then on.
void CAlertWindowEventProcessor::LinkToPart(const char* property, const char* part, const char* partProperty) {
  Voxadel::IGrob* grob = m_parts.Get(part);
  if (grob != nullptr) Grob()->CreatePropertyLink(property, grob->GetInstanceID(), partProperty);
}

void CAlertWindowEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                                std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

// A second click while the alert closes finds it disabled.
void CAlertWindowEventProcessor::Invoke(ULong index, Long parameter) {
  if (IsDisabled()) return;
  if (index == eOkButtonUp) return Close(m_okEvent);
  if (index == eCancelButtonUp) return Close(m_cancelEvent);
  CEventProcessor::Invoke(index, parameter);
}

void CAlertWindowEventProcessor::Close(ULong event) {
  const ReprHdls& handles = Handles();
  if (handles.disabled != 0) Grob()->SetProperty(handles.disabled, true);
  if (handles.visible != 0) Grob()->SetProperty(handles.visible, false);
  if (IsInModal()) EndModal();
  Throw(event);
}

}  // namespace Varnoth::Wexel
