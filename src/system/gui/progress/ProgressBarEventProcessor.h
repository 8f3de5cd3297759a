#pragma once
// A progress bar: its grob's width shows a fraction ("ProgressBarData.fProgress", 0 to 1) of a
// maximum width ("ProgressBarData.iMaxWidth", base units). Writes of either property are taken at
// once and shown at the next "PaintMsg", which writes the width only when it changed.
#include "Wexel/EventProcessor.h"

namespace Varnoth::Wexel {

class CProgressBarEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 743012;
  static constexpr const char* className = "Wexel::CProgressBarEventProcessor";
  const char* GetName() override { return "CProgressBarEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;
  // Neither chooses a look nor passes the paint on: the bar is one quad whose width is its look.
  void OnPaint(Voxadel::IGrob* message) override;

protected:
  ~CProgressBarEventProcessor() override = default;

private:
  // The width the two values give, held to the properties' own limits.
  float BarWidth() const;

  ULong m_progressHandle = 0;
  ULong m_maxWidthHandle = 0;
  float m_progress = 0;
  Long m_maxWidth = 0;
  bool m_widthChanged = false;
};

}  // namespace Varnoth::Wexel
