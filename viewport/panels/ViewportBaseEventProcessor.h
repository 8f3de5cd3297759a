#pragma once
// The behaviour of a viewport's button panel: the release of a panel button ("ButtonUp") and a
// choice in a selection group of the panel ("SelectionChanged") set the viewport's navigation
// modes, by the button's exact name. The viewport is the first sub-grob of the panel's first
// sub-grob that is itself a container; without one, the buttons do nothing. A panel whose
// "LocalState.bDisabled" is set takes no button.
#include "Mirevo/IViewport.h"
#include "Mirevo/PanelProcessor.h"

namespace Mirevo {

class CViewportBaseEventProcessor : public CPanelProcessor {
public:
  static constexpr ULong implID = 47303;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CViewportBaseEventProcessor";

  enum Message : ULong { eButtonUpMsg, eSelectionChangedMsg, eMessageCount };

  CViewportBaseEventProcessor();
  const char* GetName() override { return "CViewportBaseEventProcessor"; }
  ULong GetImplID() override { return implID; }

  // Finds the viewport to drive.
  void Init() override;
  void Invoke(ULong index, Long parameter) override;
  void Shutdown() override { m_viewport = nullptr; }

protected:
  ~CViewportBaseEventProcessor() override = default;

private:
  bool IsDisabled() const;
  // The selection group's selected item, or null.
  IGrob* SelectedItemOf(IGrob* group) const;
  void PressPanelButton(IGrob* button);

  Varnoth::AutoPtr<IViewport> m_viewport;
};

}  // namespace Mirevo
