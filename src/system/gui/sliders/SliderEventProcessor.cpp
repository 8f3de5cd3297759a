#include "sliders/SliderEventProcessor.h"

#include <utility>

#include "Voxadel/IGrob.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kMessageNames[] = {"SliderButtonMove", "StartMoveMsg", "EndMoveMsg"};
// "geStartMove" is the base's "geStartModal" by its first eight characters: one event.
constexpr const char* kEventNames[] = {"geStartMove", "geSliderMove", "geEndMove"};
constexpr const char* kKnob = "SliderButton";

constexpr const char* MessageName(ULong index) { return kMessageNames[index - eGUIMessageCount]; }

}  // namespace

void CSliderEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_valueHandle = Grob()->AddProperty("SliderData.fValue", "Valor modificado por el slider", 0.0f, 0.0f, 1.0f, mode);
  m_startHandle = Grob()->AddProperty("SliderData.p3InitPosition", "Posici\xF3n incial del bot\xF3n del slider",
                                      Math::CPoint3f{0, 0, 0}, mode);
  m_endHandle = Grob()->AddProperty("SliderData.p3FinalPosition", "Posici\xF3n final del bot\xF3n del slider",
                                    Math::CPoint3f{20, 0, 0}, mode);
}

// Properties already gone (removed by someone else) are skipped.
void CSliderEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  for (ULong* handle : {&m_valueHandle, &m_startHandle, &m_endHandle}) {
    if (*handle != 0 && Grob()->GetPropertyName(*handle) != nullptr) Grob()->RemoveProperty(*handle);
    *handle = 0;
  }
}

// The knob, initialised before its slider, has its drag events already. A value the grob's file
// gave is shown at once.
void CSliderEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  for (int event = 0; event < eEventCount; ++event) m_events[event] = Grob()->AddEvent(kEventNames[event], kBaseComponent);
  if (IGrob* knob = m_parts.Get(kKnob)) {
    knob->AttachToEvent("geStartMove", MessageName(eStartMoveMsg), InstanceId());
    knob->AttachToEvent("geEndMove", MessageName(eEndMoveMsg), InstanceId());
    knob->AttachToEvent("geMoving", MessageName(eSliderButtonMoveMsg), InstanceId());
  }
  PlaceKnob(HeldValue());
}

void CSliderEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                           ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void CSliderEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index >= eMessageCount || IsDisabled()) return;
  switch (static_cast<Message>(index)) {
    case eSliderButtonMoveMsg:
      if (IGrob* knob = GrobById(parameter)) OnSliderButtonMove(knob);
      return;
    case eStartMoveMsg: return OnStartMove();
    case eEndMoveMsg: return OnEndMove();
    case eMessageCount: return;
  }
}

Core::INotifyListener::ListenerRetInfo CSliderEventProcessor::Notify(const FastString& key, Core::INotifier* notifier,
                                                                    Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  if (m_valueHandle == 0 || OwnPropertyWritten(key, Grob(), info) != m_valueHandle) return eContinue;
  if (!m_moving) TakeWrittenValue();
  return eStop;
}

// ---- The drag -----------------------------------------------------------------------------------

// Only the component along the track counts: the knob goes back onto it, at either end when it
// was dragged beyond.
void CSliderEventProcessor::OnSliderButtonMove(IGrob* knob) {
  Math::CPoint3f place;
  if (!knob->GetProperty("p3Position", place)) return;
  const CTrack track = Track();
  const float value = track.ValueAt(place);
  knob->SetProperty("p3Position", track.PlaceAt(value));
  WriteOwnValue(value);
  Report("SliderMove", eSliderMoveEvent);
}

void CSliderEventProcessor::OnStartMove() {
  m_moving = true;
  Report("StartMoveMsg", eStartMoveEvent);
}

void CSliderEventProcessor::OnEndMove() {
  m_moving = false;
  Report("EndMoveMsg", eEndMoveEvent);
}

// ---- The value ----------------------------------------------------------------------------------

void CSliderEventProcessor::TakeWrittenValue() {
  PlaceKnob(HeldValue());
  Report("SliderMove", eSliderMoveEvent);
}

float CSliderEventProcessor::HeldValue() {
  float value = 0;
  Grob()->GetProperty(m_valueHandle, value);
  const float held = value > 1.0f ? 1.0f : (value >= 0.0f ? value : 0.0f);  // NaN is 0
  if (held != value) WriteOwnValue(held);
  return held;
}

void CSliderEventProcessor::WriteOwnValue(float value) {
  const bool moving = std::exchange(m_moving, true);
  Grob()->SetProperty(m_valueHandle, value);
  m_moving = moving;
}

// A slider without a knob keeps its value all the same.
void CSliderEventProcessor::PlaceKnob(float value) {
  if (IGrob* knob = m_parts.Get(kKnob)) knob->SetProperty("p3Position", Track().PlaceAt(value));
}

CTrack CSliderEventProcessor::Track() const {
  CTrack track;
  Grob()->GetProperty(m_startHandle, track.start);
  Grob()->GetProperty(m_endHandle, track.end);
  return track;
}

// Nobody hears of a value the grob's file writes as it loads: the events come with Init.
void CSliderEventProcessor::Report(const char* parentMessage, Event event) {
  if (m_events[event] == 0) return;
  InvokeOnParent(parentMessage);
  Throw(m_events[event]);
}

}  // namespace Varnoth::Wexel
