// The tooltip: shown once, when the cursor has rested for a second on a grob with a tooltip text,
// and hidden when the hover grob changes or asks for it. The second is a process timer's period,
// so it passes on the frame loop's clock.
#include "routing/WindowManagerEventProcessor.h"

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Wexel/IWindowManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr ULong kTimerClass = 702546;

// "" when the grob has no tooltip text.
std::string TooltipTextOf(IGrob* grob) {
  std::string text;
  ULong handle = 0;
  if (grob != nullptr && grob->ExistProperty("sTooltipText", &handle) &&
      grob->GetPropertyType(handle) == Voxadel::ePropertyString) {
    grob->GetProperty(handle, text);
  }
  return text;
}

}  // namespace

// Counts from the hover grob's arrival; a grob without a text needs no timer at all.
void CWindowManagerEventProcessor::StartTooltipTimer() {
  if (m_timerRunning) {
    HideShownTooltip();
    StopTooltipTimer();
  }
  if (TooltipTextOf(Held(m_hover)).empty()) {
    ReleaseTimer();
    return;
  }
  StartTimer();
}

void CWindowManagerEventProcessor::StartTimer() {
  if (m_timer == nullptr) {
    AutoPtr<Kelm::IKelmTimer> timer = Core::CKernel::GetInstance().CreateObject(kTimerClass);
    if (timer == nullptr) Fail(Format("WindowManagerEventProcessor can't create the tooltip timer (class %u).", kTimerClass));
    timer->SetPeriod(kTooltipDelayMs);
    timer->AddTickListener(this);
    m_timer = timer;
  }
  m_timer->Start();
  m_timerRunning = true;
}

void CWindowManagerEventProcessor::StopTooltipTimer() {
  if (!m_timerRunning) return;
  m_timerRunning = false;
  m_timer->Stop();
}

void CWindowManagerEventProcessor::HideShownTooltip() {
  if (!m_tooltipShown) return;
  m_tooltipShown = false;
  if (IWindowManager* windowManager = WorldWindowManager()) windowManager->HideTooltip();
}

void CWindowManagerEventProcessor::ReleaseTimer() {
  if (m_timer == nullptr) return;
  StopTooltipTimer();
  m_timer->RemoveTickListener(this);
  m_timer = nullptr;
}

// Once: the timer stops at its first tick.
void CWindowManagerEventProcessor::OnTick() {
  HideShownTooltip();
  StopTooltipTimer();
  IGrob* hover = Held(m_hover);
  IWindowManager* windowManager = WorldWindowManager();
  if (hover == nullptr || windowManager == nullptr) return;
  windowManager->ShowTooltip(TooltipTextOf(hover).c_str());
  m_tooltipShown = true;
}

// Only the hover grob's own tooltip.
void CWindowManagerEventProcessor::OnHideTooltipMsg(IGrob* grob) {
  if (grob->GetInstanceID() != m_hover) return;
  HideShownTooltip();
  StopTooltipTimer();
}

Core::INotifier* CWindowManagerEventProcessor::TimerNotifier() const {
  return m_timer != nullptr ? static_cast<Core::INotifier*>(m_timer->GetInterface(Core::INotifier::iid)) : nullptr;
}

}  // namespace Varnoth::Wexel
