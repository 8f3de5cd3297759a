#pragma once
// The spinner: a number ("SpinnerData.fValue", limits -1 to 1) that the user steps by
// "SpinnerData.fDelta" with two buttons or types into an edit box. Its parts, found by "sName":
// "EditBox" (an edit box: "EditBoxData.sText", "geTextChanged"), "ButtonUp" and "ButtonDown"
// (buttons: "geReleasedButton"). A release of "ButtonUp" invokes "Increase", which lowers the
// value by one step; "ButtonDown" invokes "Decrease", which raises it. A step is held to the
// value's limits, shown in the edit box with four decimals, told to the parent ("SpinnerChange")
// and thrown ("geValueChanged"). A typed number becomes the value as it is, unheld and untold. A
// value written from outside is shown in the edit box.
//
// A spinner whose file lacks a part does without it: Init logs one warning per missing part.
#include <array>

#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class CSpinnerEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 489930;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CSpinnerEventProcessor";

  // Its own messages, after the base's; the parts' events invoke them. None is taken while the
  // spinner is disabled.
  enum Message : ULong { eIncrease = eGUIMessageCount, eDecrease, eValueChanged, eMessageCount };

  const char* GetName() override { return "CSpinnerEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

protected:
  ~CSpinnerEventProcessor() override = default;

private:
  // One step by `by`, held to the value's limits as they are now.
  void Step(float by);
  // The number typed into the edit box becomes the value.
  void TakeTypedValue();
  // The value written by the spinner itself, which the spinner's Notify then leaves alone.
  void WriteOwnValue(float value);
  void ShowValue();
  void AttachParts();
  Voxadel::IGrob* EditBox() const;

  ULong m_valueHandle = 0;
  ULong m_deltaHandle = 0;
  ULong m_textHandle = 0;  // the edit box's "EditBoxData.sText"
  ULong m_changedEvent = 0;
  float m_value = 0;
  float m_delta = 0.01f;
  bool m_updating = false;
  CNamedChildren m_parts{"EditBox", "ButtonUp", "ButtonDown"};
};

}  // namespace Varnoth::Wexel
