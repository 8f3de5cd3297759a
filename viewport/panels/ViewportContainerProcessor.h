#pragma once
// The behaviour of the grob that holds viewports in a GUI panel (the viewport container): the
// GUI's input messages it gets are passed on to each of its sub-grobs.
#include "Mirevo/PanelProcessor.h"

namespace Mirevo {

class CViewportContainerProcessor : public CPanelProcessor {
public:
  static constexpr ULong implID = 32197;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CViewportContainerProcessor";

  CViewportContainerProcessor();
  const char* GetName() override { return "CViewportContainerProcessor"; }
  ULong GetImplID() override { return implID; }

  // The message of that name on every sub-grob, in sub-grob order, with the same parameter.
  void Invoke(ULong index, Long parameter) override;

protected:
  ~CViewportContainerProcessor() override = default;
};

}  // namespace Mirevo
