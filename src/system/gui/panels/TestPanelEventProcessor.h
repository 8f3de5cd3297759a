#pragma once
// The test panel: a panel for trying the widgets. Whenever its slider ("Slider") or its spinner
// ("Spinner") reports a change, it shows their values with four decimals in the texts
// "SliderText" and "SpinnerText". Its other parts ("Button", "Button2", "Check", "List") are held
// only; their messages reach it and are taken without effect.
//
// The spinner tells its parent "SpinnerChange", which is the panel's "SpinnerChangeValue": message
// names match by their first eight characters.
#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class CTestPanelEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 429719;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CTestPanelEventProcessor";

  // Its own messages, after the base's. None is taken while the panel is disabled.
  enum Message : ULong {
    eButtonUp = eGUIMessageCount, eButtonDown, eSpinnerChangeValue, eSliderMove, eChecked, eUnchecked, eMessageCount
  };

  const char* GetName() override { return "CTestPanelEventProcessor"; }

  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;

protected:
  ~CTestPanelEventProcessor() override = default;

private:
  void RefreshValueTexts();
  // `valueProperty` of the part `source` shown in the part `text`; skipped when either is missing.
  void ShowValue(const char* source, const char* valueProperty, const char* text);

  // Only the four parts it shows from and into are looked for with a warning.
  CNamedChildren m_shown{"SpinnerText", "Spinner", "SliderText", "Slider"};
  CNamedChildren m_held{"Button", "Button2", "Check", "List"};
};

}  // namespace Varnoth::Wexel
