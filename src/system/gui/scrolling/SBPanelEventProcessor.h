#pragma once
// A panel that names the grob files of a horizontal and a vertical scroll bar
// ("SBPanelData.sHScrollBarFile", "SBPanelData.sVScrollBarFile"). It loads neither and lays
// nothing out. It paints nothing either: it keeps its look and passes "PaintMsg" to none of its
// sub-grobs, which change their looks only through paints from elsewhere.
#include "Wexel/EventProcessor.h"

namespace Varnoth::Wexel {

class CSBPanelEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 867768;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CSBPanelEventProcessor";

  const char* GetName() override { return "CSBPanelEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void OnPaint(Voxadel::IGrob*) override {}

protected:
  ~CSBPanelEventProcessor() override = default;

private:
  ULong m_horizontalHandle = 0;
  ULong m_verticalHandle = 0;
};

}  // namespace Varnoth::Wexel
