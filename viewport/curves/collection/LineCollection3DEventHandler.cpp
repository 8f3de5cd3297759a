/*
 * Turns viewport events into selection changes of the collection or hands them to the control
 * points' handler, by the display mode read afresh at each call. The collection pointer becomes
 * null on Detach, so each path tests it before use. Selection works on the lines of the last pick,
 * so the pick must come before the press is notified.
 */
#include "curves/collection/LineCollection3DEventHandler.h"

#include "Mirevo/ViewportEvent3D.h"
#include "curves/collection/LineCollection.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr Long kPressStarts = 1;
constexpr Long kLinesOnly = 0;
constexpr Long kWithControlPoints = 1;

bool IsButton(Long type) { return type == eEventFire || type == eEventChange; }

}  // namespace

I3DEventHandler* CLineCollection3DEventHandler::ShownPointsHandler() const {
  if (m_collection == nullptr || m_collection->GetDisplayMode() != kWithControlPoints) return nullptr;
  return m_collection->PointsHandler();
}

void CLineCollection3DEventHandler::AcquireFocus(Long mode) {
  if (I3DEventHandler* points = ShownPointsHandler()) points->AcquireFocus(mode);
}

void CLineCollection3DEventHandler::NotifyEvent(ViewportEvent3D* event) {
  if (m_collection == nullptr || event == nullptr) return;
  const Long mode = m_collection->GetDisplayMode();
  if (mode != kLinesOnly && mode != kWithControlPoints) return;
  const bool press = IsButton(event->type) && event->State() == kPressStarts;
  if (mode == kWithControlPoints) {
    if (I3DEventHandler* points = m_collection->PointsHandler()) points->NotifyEvent(event);
    // Pressing a selected line with Shift in mode 1 therefore leaves the selection alone, while in
    // mode 0 the same press reaches UpdateSelection with flag 4.
    if (press && m_collection->HitsASelectedLine()) return;
  }
  if (press) m_collection->UpdateSelection(event->keyFlags);
}

// The selection goes through ClearSelection while it is still there, so that its listeners hear
// it went.
void CLineCollection3DEventHandler::LoseFocus() {
  if (m_collection == nullptr) return;
  const Long mode = m_collection->GetDisplayMode();
  if (mode == kLinesOnly) {
    m_collection->ClearSelection();
  } else if (I3DEventHandler* points = ShownPointsHandler()) {
    points->LoseFocus();
  }
}

}  // namespace Mirevo
