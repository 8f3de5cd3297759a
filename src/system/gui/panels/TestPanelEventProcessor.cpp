/*
 * Copies the values of a slider and a spinner into two text parts, once at Init and again on each
 * change message. Init fills the part lists before the first refresh, since ShowValue reads the
 * grobs from them. No value is kept between refreshes.
 */
#include "panels/TestPanelEventProcessor.h"

#include "Voxadel/IGrob.h"
#include "spinners/ValueText.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// Must keep the order of the Message enum.
constexpr const char* kMessageNames[] = {"ButtonUp", "ButtonDown", "SpinnerChangeValue", "SliderMove", "Checked",
                                         "Unchecked"};

}  // namespace

void CTestPanelEventProcessor::Init() {
  CEventProcessor::Init();
  m_shown.Find(Grob(), GetName());
  m_held.Find(Grob(), GetName(), false);
  RefreshValueTexts();
}

void CTestPanelEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id,
                                              std::string& parameterComponent, ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void CTestPanelEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (IsDisabled()) return;
  // Either message refreshes both texts, so the sender in the parameter is not needed.
  if (index == eSpinnerChangeValue || index == eSliderMove) RefreshValueTexts();
}

void CTestPanelEventProcessor::RefreshValueTexts() {
  ShowValue("Spinner", "SpinnerData.fValue", "SpinnerText");
  ShowValue("Slider", "SliderData.fValue", "SliderText");
}

void CTestPanelEventProcessor::ShowValue(const char* source, const char* valueProperty, const char* text) {
  IGrob* from = m_shown.Get(source);
  IGrob* into = m_shown.Get(text);
  float value = 0;
  // A source without the property leaves the text as it was, rather than showing the initial 0.
  if (from == nullptr || into == nullptr || !from->GetProperty(valueProperty, value)) return;
  into->SetProperty("sText", ValueText(value).c_str());
}

}  // namespace Varnoth::Wexel
