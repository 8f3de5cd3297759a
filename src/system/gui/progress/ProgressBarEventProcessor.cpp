/*
 * Sets a grob's width from a progress value and a maximum width, both held as properties on that
 * grob. AddProperties creates the two and keeps their handles; Notify compares each property write
 * with those handles, copies the new value and marks the width as changed. OnPaint then writes the
 * width once, however many writes came before it.
 */
#include "progress/ProgressBarEventProcessor.h"

#include <algorithm>
#include <cmath>

#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

namespace {

constexpr const char* kProgress = "ProgressBarData.fProgress";
constexpr const char* kMaxWidth = "ProgressBarData.iMaxWidth";
constexpr Long kMaxWidthLimit = 10000;

}  // namespace

void CProgressBarEventProcessor::AddProperties(const char* prefix) {
  CEventProcessor::AddProperties(prefix);
  Voxadel::IGrob* grob = Grob();
  if (grob == nullptr) return;
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_progressHandle = grob->AddProperty(kProgress, "", 0.0f, 0.0f, 1.0f, mode);
  m_maxWidthHandle = grob->AddProperty(kMaxWidth, "", Long{0}, Long{0}, kMaxWidthLimit, mode);
}

// Properties already gone (removed by someone else) are skipped.
void CProgressBarEventProcessor::RemoveProperties(const char* prefix) {
  CEventProcessor::RemoveProperties(prefix);
  Voxadel::IGrob* grob = Grob();
  // Handles are zeroed after their turn, so a second call removes nothing.
  for (ULong* handle : {&m_progressHandle, &m_maxWidthHandle}) {
    if (grob != nullptr && *handle != 0 && grob->GetPropertyName(*handle) != nullptr) grob->RemoveProperty(*handle);
    *handle = 0;
  }
}

Core::INotifyListener::ListenerRetInfo CProgressBarEventProcessor::Notify(const FastString& key, Core::INotifier* notifier,
                                                                         Core::CNotificationInfo* info) {
  CEventProcessor::Notify(key, notifier, info);
  if (!(key == FastString("SetProp")) || info == nullptr || info->m_uiCID != Voxadel::CGrobPropNotificationInfo::CID) {
    return eContinue;
  }
  auto* written = static_cast<Voxadel::CGrobPropNotificationInfo*>(info);
  Voxadel::IGrob* grob = Grob();
  // Handles are compared only for writes to this bar's own grob.
  if (grob == nullptr || written->m_pGrob != grob) return eContinue;
  if (written->m_uiHandle == m_progressHandle) {
    grob->GetProperty(m_progressHandle, m_progress);
    m_widthChanged = true;
  } else if (written->m_uiHandle == m_maxWidthHandle) {
    grob->GetProperty(m_maxWidthHandle, m_maxWidth);
    m_widthChanged = true;
  }
  return eContinue;
}

void CProgressBarEventProcessor::OnPaint(Voxadel::IGrob*) {
  const ULong width = Handles().width;
  // With no width handle yet, the mark stays set and a later paint tries again.
  if (!m_widthChanged || Grob() == nullptr || width == 0) return;
  Grob()->SetProperty(width, BarWidth());
  m_widthChanged = false;
}

// Limits are not enforced on writes: a value beyond them would draw a bar wider than its maximum,
// or one turned inside out.
float CProgressBarEventProcessor::BarWidth() const {
  // NaN is caught first because clamp would let it through. With a maximum of 200, progress 0.25
  // gives a width of 50, and 1.5 is held to 1 and gives 200.
  const float progress = std::isnan(m_progress) ? 0.0f : std::clamp(m_progress, 0.0f, 1.0f);
  return static_cast<float>(std::clamp(m_maxWidth, Long{0}, kMaxWidthLimit)) * progress;
}

}  // namespace Varnoth::Wexel
