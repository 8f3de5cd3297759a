#include "scrolling/ScrollBarEventProcessor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ClampedCast.h"
#include "Voxadel/IGrob.h"
#include "Wexel/OwnPropertyWrite.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kMessageNames[] = {"SliderButtonMove", "StartMoveMsg", "EndMoveMsg", "DownButton", "UpButton"};
// "geStartMove" is the base's "geStartModal" by its first eight characters: one event.
constexpr const char* kEventNames[] = {"geStartMove", "geEndMove", "geScrollBarMove"};
// In the order of the Part enumeration.
constexpr const char* kPartNames[] = {"SliderButton", "ButtonUp", "ButtonDown"};
// More steps than cross the whole track at the smallest step change nothing more.
constexpr Long kMaxWheelSteps = 1000;

constexpr const char* MessageName(ULong index) { return kMessageNames[index - eGUIMessageCount]; }

}  // namespace

void CScrollBarEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  IGrob* grob = Grob();
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_value = 0;
  m_start = {0, 0, 0};
  m_end = {20, 0, 0};
  m_delta = 0.01f;
  m_vertical = true;
  m_handles[eValue] = grob->AddProperty("ScrollBarData.fValue", "Valor modificado por el slider", m_value, 0.0f, 1.0f, mode);
  m_handles[eStart] =
      grob->AddProperty("ScrollBarData.p3InitPosition", "Posici\xF3n incial del bot\xF3n del slider", m_start, mode);
  m_handles[eEnd] =
      grob->AddProperty("ScrollBarData.p3FinalPosition", "Posici\xF3n final del bot\xF3n del slider", m_end, mode);
  m_handles[eDelta] =
      grob->AddProperty("ScrollBarData.fDelta", "Incremento aplicado por el spinner", m_delta, 0.001f, 10.0f, mode);
  m_handles[eVertical] =
      grob->AddProperty("ScrollBarData.bVertical", "Indica si la ScrollBar es vertical u horizontal.", m_vertical, mode);
}

// Properties already gone (removed by someone else) are skipped.
void CScrollBarEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  for (ULong& handle : m_handles) {
    if (handle != 0 && Grob()->GetPropertyName(handle) != nullptr) Grob()->RemoveProperty(handle);
    handle = 0;
  }
}

// The parts, initialised before their bar, have their events already. The parts are laid out for
// the size and value the grob's file gave.
void CScrollBarEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  for (ULong handle : m_handles) ReadProperty(handle);
  for (int event = 0; event < eEventCount; ++event) m_events[event] = Grob()->AddEvent(kEventNames[event], kBaseComponent);
  for (int part = 0; part < ePartCount; ++part) {
    IGrob* grob = m_parts.Get(kPartNames[part]);
    m_partHandles[part] = grob != nullptr ? GetHandles(grob) : NullHandles();
  }
  const ULong own = InstanceId();
  if (IGrob* slider = m_parts.Get(kPartNames[eSlider])) {
    slider->AttachToEvent("geStartMove", MessageName(eStartMoveMsg), own);
    slider->AttachToEvent("geEndMove", MessageName(eEndMoveMsg), own);
    slider->AttachToEvent("geMoving", MessageName(eSliderButtonMoveMsg), own);
  }
  if (IGrob* up = m_parts.Get(kPartNames[eButtonUp])) up->AttachToEvent("geReleasedButton", MessageName(eUpButtonMsg), own);
  if (IGrob* down = m_parts.Get(kPartNames[eButtonDown])) {
    down->AttachToEvent("geReleasedButton", MessageName(eDownButtonMsg), own);
  }
  HoldValue();
  LayOut();
  m_initialised = true;
}

void CScrollBarEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                              ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void CScrollBarEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index >= eMessageCount || IsDisabled()) return;
  switch (static_cast<Message>(index)) {
    case eSliderButtonMoveMsg:
      if (IGrob* slider = GrobById(parameter)) OnSliderButtonMove(slider);
      return;
    case eStartMoveMsg:
      m_moving = true;
      return TellParent("StartMoveMsg");
    case eEndMoveMsg:
      m_moving = false;
      return TellParent("EndMoveMsg");
    // The start button moves the slider away from itself, toward the end.
    case eUpButtonMsg: return Step(m_delta);
    case eDownButtonMsg: return Step(-m_delta);
    case eMessageCount: return;
  }
}

Core::INotifyListener::ListenerRetInfo CScrollBarEventProcessor::Notify(const FastString& key, Core::INotifier* notifier,
                                                                       Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  if (written == 0) return eContinue;
  ReadProperty(written);
  if (written != m_handles[eValue]) return eContinue;
  if (!m_moving) TakeWrittenValue();
  return eStop;
}

void CScrollBarEventProcessor::ReadProperty(ULong handle) {
  if (handle == 0) return;
  if (handle == m_handles[eValue]) {
    Grob()->GetProperty(handle, m_value);
  } else if (handle == m_handles[eStart]) {
    Grob()->GetProperty(handle, m_start);
  } else if (handle == m_handles[eEnd]) {
    Grob()->GetProperty(handle, m_end);
  } else if (handle == m_handles[eDelta]) {
    Grob()->GetProperty(handle, m_delta);
  } else if (handle == m_handles[eVertical]) {
    Grob()->GetProperty(handle, m_vertical);
  }
}

// ---- The value ----------------------------------------------------------------------------------

// Only the component along the track counts: the slider goes back onto it, at either end when it
// was dragged beyond. During a drag the value's notification only refreshes the cache.
void CScrollBarEventProcessor::OnSliderButtonMove(IGrob* slider) {
  Math::CPoint3f place;
  if (!slider->GetProperty("p3Position", place)) return;
  const CTrack track = Track();
  const float value = track.ValueAt(place);
  slider->SetProperty("p3Position", track.PlaceAt(value));
  Grob()->SetProperty(m_handles[eValue], value);
  TellParent("ScrollBarMove");
}

// Written as it comes: the notification holds it to 0..1, places the slider and tells the parent,
// before the parent hears of the step itself.
void CScrollBarEventProcessor::Step(float delta) {
  Grob()->SetProperty(m_handles[eValue], m_value + delta);
  TellParent("ScrollBarMove");
}

void CScrollBarEventProcessor::OnMouseWheel(IGrob* message) {
  float turn = 0;
  if (message == nullptr || !message->GetProperty("fWheelRotation", turn)) return;
  const float whole = std::fabs(turn);
  if (!(whole >= 1.0f)) return;  // NaN included
  const Long steps = std::min(ClampedCast<Long>(whole), kMaxWheelSteps);
  for (Long step = 0; step < steps; ++step) Step(turn < 0 ? -m_delta : m_delta);
}

void CScrollBarEventProcessor::TakeWrittenValue() {
  HoldValue();
  PlaceSlider();
  TellParent("ScrollBarMove");
}

void CScrollBarEventProcessor::HoldValue() {
  const float held = m_value > 1.0f ? 1.0f : (m_value >= 0.0f ? m_value : 0.0f);  // NaN is 0
  if (held != m_value) WriteOwnValue(held);
  m_value = held;
}

void CScrollBarEventProcessor::WriteOwnValue(float value) {
  const bool moving = std::exchange(m_moving, true);
  Grob()->SetProperty(m_handles[eValue], value);
  m_moving = moving;
}

// ---- Layout -------------------------------------------------------------------------------------

void CScrollBarEventProcessor::OnResize() {
  CEventProcessor::OnResize();
  LayOut();
}

// A grown size comes back here through its notification, which lays the parts out first.
void CScrollBarEventProcessor::LayOut() {
  const ULong lengthHandle = m_vertical ? Handles().height : Handles().width;
  const ULong thicknessHandle = m_vertical ? Handles().width : Handles().height;
  if (lengthHandle == 0 || thicknessHandle == 0) return;
  std::array<Extent, ePartCount> extents;
  for (int part = 0; part < ePartCount; ++part) extents[part] = ExtentOf(m_parts.Get(kPartNames[part]), m_partHandles[part]);
  const Extent& up = extents[eButtonUp];
  const Extent& down = extents[eButtonDown];
  const Extent& slider = extents[eSlider];

  float length = 0, thickness = 0;
  Grob()->GetProperty(lengthHandle, length);
  Grob()->GetProperty(thicknessHandle, thickness);
  const float shortest = slider.along + down.along + up.along;
  if (length < shortest) {
    length = shortest;
    Grob()->SetProperty(lengthHandle, length);
  }
  const float thinnest = std::max({up.across, down.across, slider.across});
  if (thickness < thinnest) {
    thickness = thinnest;
    Grob()->SetProperty(thicknessHandle, thickness);
  }

  const Math::CPoint3f axis = m_vertical ? Math::CPoint3f{0, 1, 0} : Math::CPoint3f{1, 0, 0};
  PlacePart(eButtonUp, {0, 0, 0});
  PlacePart(eButtonDown, axis * (length - down.along));
  Grob()->SetProperty(m_handles[eStart], axis * up.along);
  Grob()->SetProperty(m_handles[eEnd], axis * (length - down.along - slider.along));
  PlaceSlider();
}

CScrollBarEventProcessor::Extent CScrollBarEventProcessor::ExtentOf(IGrob* grob, const ReprHdls& handles) const {
  float height = 0, width = 0;
  if (grob != nullptr && handles.height != 0) grob->GetProperty(handles.height, height);
  if (grob != nullptr && handles.width != 0) grob->GetProperty(handles.width, width);
  return m_vertical ? Extent{height, width} : Extent{width, height};
}

// A part the bar lacks is not placed.
void CScrollBarEventProcessor::PlacePart(Part part, const Math::CPoint3f& place) {
  IGrob* grob = m_parts.Get(kPartNames[part]);
  if (grob != nullptr && m_partHandles[part].position != 0) grob->SetProperty(m_partHandles[part].position, place);
}

void CScrollBarEventProcessor::PlaceSlider() { PlacePart(eSlider, Track().PlaceAt(m_value)); }

// Nobody hears of a value the grob's file writes as it loads.
void CScrollBarEventProcessor::TellParent(const char* message) {
  if (m_initialised) InvokeOnParent(message);
}

}  // namespace Varnoth::Wexel
