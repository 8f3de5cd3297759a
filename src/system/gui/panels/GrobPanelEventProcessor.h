#pragma once
// The grob panel: a small panel that loads a sample scene grob and drives it. Its push button
// "Button" loads the sample once, named "Grunt", under the container that holds the window
// manager (the scene beside the GUI); its sliders "SliderX/Y/Z" move the sample along x, y and z
// (a value v from 0 to 1 places it at v x 200 - 100) and its labels "SliderX/Y/ZText" show each
// coordinate with four decimals; its check button "CheckButton" shows or hides the sample's
// normals when the sample has "soRepresentation.bShowNormals". Without a window manager, or one
// that no container holds, nothing is loaded.
#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

class CGrobPanelEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 134003;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGrobPanelEventProcessor";

  // Its own messages, after the base's. None is taken while the panel is disabled.
  enum Message : ULong { eButtonUp = eGUIMessageCount, eButtonDown, eChecked, eUnchecked, eSliderMove, eMessageCount };

  const char* GetName() override { return "CGrobPanelEventProcessor"; }

  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;

protected:
  ~CGrobPanelEventProcessor() override = default;

private:
  bool IsPart(Voxadel::IGrob* sender, const char* part) const;
  void LoadSample();
  void ShowNormals(bool shown);
  void MoveSample();
  void RefreshLabels();
  // The coordinate the slider's value stands for; 0 (the middle) without the slider.
  float SliderCoordinate(const char* slider) const;

  CNamedChildren m_parts{"Button", "CheckButton", "SliderX", "SliderY", "SliderZ",
                         "SliderXText", "SliderYText", "SliderZText"};
  AutoPtr<Voxadel::IGrob> m_sample;
};

}  // namespace Varnoth::Wexel
