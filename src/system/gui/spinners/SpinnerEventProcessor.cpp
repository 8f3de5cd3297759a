#include "spinners/SpinnerEventProcessor.h"

#include <cmath>
#include <utility>

#include "Voxadel/IGrob.h"
#include "Wexel/OwnPropertyWrite.h"
#include "spinners/ValueText.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kMessageNames[] = {"Increase", "Decrease", "ValueChanged"};
constexpr const char* kEditBox = "EditBox";
constexpr const char* kText = "EditBoxData.sText";

}  // namespace

void CSpinnerEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_valueHandle = Grob()->AddProperty("SpinnerData.fValue", "Valor modificado por el spinner", 0.0f, -1.0f, 1.0f, mode);
  m_value = 0;
  m_deltaHandle =
      Grob()->AddProperty("SpinnerData.fDelta", "Incremento aplicado por el spinner", 0.01f, 0.001f, 10.0f, mode);
  m_delta = 0.01f;
}

// Properties already gone (removed by someone else) are skipped.
void CSpinnerEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  for (ULong* handle : {&m_valueHandle, &m_deltaHandle}) {
    if (*handle != 0 && Grob()->GetPropertyName(*handle) != nullptr) Grob()->RemoveProperty(*handle);
    *handle = 0;
  }
}

// The value the grob's file gave is shown at once; the parts hear nothing of it.
void CSpinnerEventProcessor::Init() {
  CEventProcessor::Init();
  Grob()->GetProperty(m_valueHandle, m_value);
  Grob()->GetProperty(m_deltaHandle, m_delta);
  m_parts.Find(Grob(), GetName());
  IGrob* editBox = m_parts.Get(kEditBox);
  m_textHandle = 0;
  if (editBox != nullptr && !editBox->ExistProperty(kText, &m_textHandle)) m_textHandle = 0;
  m_changedEvent = Grob()->AddEvent("geValueChanged", kBaseComponent);
  AttachParts();
  ShowValue();
}

void CSpinnerEventProcessor::AttachParts() {
  const auto attach = [this](const char* part, const char* event, const char* message) {
    if (IGrob* grob = m_parts.Get(part)) grob->AttachToEvent(event, message, InstanceId());
  };
  attach("ButtonDown", "geReleasedButton", "Decrease");
  attach("ButtonUp", "geReleasedButton", "Increase");
  attach(kEditBox, "geTextChanged", "ValueChanged");
}

void CSpinnerEventProcessor::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                            ULong& priority) {
  DescribeMessage(kMessageNames, index, name, id, parameterComponent, priority);
}

void CSpinnerEventProcessor::Invoke(ULong index, Long parameter) {
  if (index < eGUIMessageCount) {
    CEventProcessor::Invoke(index, parameter);
    return;
  }
  if (index >= eMessageCount || IsDisabled()) return;
  switch (static_cast<Message>(index)) {
    case eIncrease: return Step(-m_delta);
    case eDecrease: return Step(m_delta);
    case eValueChanged: return TakeTypedValue();
    case eMessageCount: return;
  }
}

// The spinner follows its properties only while the GUI has a window manager (not while it comes
// up or goes down); the base keeps its flags and hears of the grob's end at any time.
Core::INotifyListener::ListenerRetInfo CSpinnerEventProcessor::Notify(const FastString& key, Core::INotifier* notifier,
                                                                     Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  const ULong written = OwnPropertyWritten(key, Grob(), info);
  if (written == 0 || WindowManager() == nullptr) return eContinue;
  if (written == m_deltaHandle) {
    Grob()->GetProperty(m_deltaHandle, m_delta);
  } else if (written == m_valueHandle && !m_updating) {
    Grob()->GetProperty(m_valueHandle, m_value);
    ShowValue();
  }
  return eContinue;
}

// The limits are read at every step: they belong to the property, not to the spinner. A value
// that is not a number (written from outside) steps from 0, or no step could ever mend it.
void CSpinnerEventProcessor::Step(float by) {
  float min = 0, max = 0;
  const bool limited = Grob()->GetPropertyLimits(m_valueHandle, min, max);
  if (std::isnan(m_value)) m_value = 0;
  m_value += by;
  if (limited && m_value < min) m_value = min;
  if (limited && m_value > max) m_value = max;
  WriteOwnValue(m_value);
  ShowValue();
  InvokeOnParent("SpinnerChange");
  Throw(m_changedEvent);
}

// The edit box keeps the text as typed.
void CSpinnerEventProcessor::TakeTypedValue() {
  IGrob* editBox = EditBox();
  if (editBox == nullptr) return;
  std::string text;
  editBox->GetProperty(m_textHandle, text);
  m_value = NumberAtStart(text);
  WriteOwnValue(m_value);
}

void CSpinnerEventProcessor::WriteOwnValue(float value) {
  const bool updating = std::exchange(m_updating, true);
  Grob()->SetProperty(m_valueHandle, value);
  m_updating = updating;
}

void CSpinnerEventProcessor::ShowValue() {
  if (IGrob* editBox = EditBox()) editBox->SetProperty(m_textHandle, ValueText(m_value).c_str());
}

// The edit box, when the spinner has one that holds a text.
IGrob* CSpinnerEventProcessor::EditBox() const { return m_textHandle != 0 ? m_parts.Get(kEditBox) : nullptr; }

}  // namespace Varnoth::Wexel
