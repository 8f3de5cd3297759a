/*
 * Turns the messages of a panel's button, check button and three sliders into changes on one
 * sample grob. Init looks the named parts up once; Invoke then finds the sender from the message
 * parameter and compares it with those parts, so message handling relies on Init having run. The
 * sample stays null until a button release loads it, and the methods that write to it do nothing
 * before that. Slider values are read from the slider grobs at each use, so no coordinate is
 * stored here.
 */
#include "panels/GrobPanelEventProcessor.h"

#include "ErrorHandler.h"
#include "Math/Point.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "spinners/ValueText.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// Same order as the Message enum, which starts at eGUIMessageCount; a new message needs its entry
// at the same place in both.
constexpr const char* kMessageNames[] = {"ButtonUp", "ButtonDown", "Checked", "Unchecked", "SliderMove"};
constexpr const char* kSampleFile = "Dat/Grobs/Instances/Grunt.Grob.qxx";
constexpr const char* kSampleName = "Grunt";
constexpr const char* kSliderValue = "SliderData.fValue";
constexpr const char* kShowNormals = "soRepresentation.bShowNormals";
constexpr const char* kPosition = "p3Position";

struct Axis {
  const char* slider;
  const char* label;
};
constexpr Axis kAxes[] = {{"SliderX", "SliderXText"}, {"SliderY", "SliderYText"}, {"SliderZ", "SliderZText"}};

}  // namespace

void CGrobPanelEventProcessor::Init() {
  CEventProcessor::Init();
  m_parts.Find(Grob(), GetName());
  RefreshLabels();
}

void CGrobPanelEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                              std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void CGrobPanelEventProcessor::Invoke(ULong index, Long parameter) {
  // The base's messages are passed on before the disabled test, so they still reach it while the
  // panel is disabled.
  if (index < eGUIMessageCount) return CEventProcessor::Invoke(index, parameter);
  if (IsDisabled()) return;
  IGrob* sender = GrobById(parameter);
  switch (index) {
    case eButtonUp:
      if (IsPart(sender, "Button") && m_sample == nullptr) LoadSample();
      return;
    case eChecked:
    case eUnchecked:
      if (IsPart(sender, "CheckButton")) ShowNormals(index == eChecked);
      return;
    case eSliderMove:
      if (IsPart(sender, "SliderX") || IsPart(sender, "SliderY") || IsPart(sender, "SliderZ")) MoveSample();
      RefreshLabels();
      return;
    default: return;
  }
}

bool CGrobPanelEventProcessor::IsPart(IGrob* sender, const char* part) const {
  // A part that was not found is null too, so without the null test an unknown sender would match
  // a missing part.
  return sender != nullptr && sender == m_parts.Get(part);
}

// The scene is the container that holds the window manager. A file that fails to load has had
// its error raised and logged; the panel stays without a sample and the next press tries again.
void CGrobPanelEventProcessor::LoadSample() {
  IGrob* windowManager = WindowManagerGrob();
  Voxadel::IGrobContainer* scene = windowManager != nullptr ? windowManager->GetParent() : nullptr;
  auto* sceneGrob = scene != nullptr ? static_cast<IGrob*>(scene->GetInterface(IGrob::iid)) : nullptr;
  if (sceneGrob == nullptr || GrobManager() == nullptr) return;
  try {
    GrobManager()->LoadInstance(m_sample, sceneGrob->GetInstanceID(), kSampleFile, kSampleName, 0);
  } catch (const Core::CException&) {
    m_sample = nullptr;
  }
}

void CGrobPanelEventProcessor::ShowNormals(bool shown) {
  if (m_sample != nullptr && m_sample->ExistProperty(kShowNormals, nullptr)) m_sample->SetProperty(kShowNormals, shown);
}

void CGrobPanelEventProcessor::MoveSample() {
  // The position is written as a whole, so all three sliders are read whichever one moved.
  const Math::CPoint3f position{SliderCoordinate("SliderX"), SliderCoordinate("SliderY"), SliderCoordinate("SliderZ")};
  if (m_sample != nullptr && m_sample->ExistProperty(kPosition, nullptr)) m_sample->SetProperty(kPosition, position);
}

void CGrobPanelEventProcessor::RefreshLabels() {
  for (const Axis& axis : kAxes) {
    IGrob* slider = m_parts.Get(axis.slider);
    IGrob* label = m_parts.Get(axis.label);
    if (slider != nullptr && label != nullptr) label->SetProperty("sText", ValueText(SliderCoordinate(axis.slider)).c_str());
  }
}

float CGrobPanelEventProcessor::SliderCoordinate(const char* slider) const {
  float value = 0.5f;
  if (IGrob* grob = m_parts.Get(slider)) grob->GetProperty(kSliderValue, value);
  // A value of 0.75 gives 0.75 x 200 - 100 = 50; the ends 0 and 1 give -100 and 100.
  return value * 200.0f - 100.0f;
}

}  // namespace Varnoth::Wexel
