/*
 * Turns viewport events into a drag on the collection: a press calls BeginPointDrag, moves call
 * ContinuePointDrag and a release calls EndPointDrag. The m_dragging flag links them, so moves and
 * releases without a started drag do nothing.
 */
#include "curves/points/PointsCollection3DEventHandler.h"

#include "Mirevo/ViewportEvent3D.h"
#include "curves/points/PointsCollection.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr Long kPressStarts = 1;
constexpr Long kPressEnds = 4;
constexpr EditionModeType kDragEdition{2};

bool IsButton(Long type) { return type == eEventFire || type == eEventChange; }
bool IsMouseMove(Long type) { return type == eEventMouseXMove || type == eEventMouseYMove; }

}  // namespace

void CPointsCollection3DEventHandler::NotifyEvent(ViewportEvent3D* event) {
  if (m_collection == nullptr || event == nullptr || m_collection->GetEditionMode() != kDragEdition) {
    m_dragging = false;
    return;
  }
  if (IsButton(event->type) && event->State() == kPressStarts) {
    OnPress(*event);
  } else if (IsButton(event->type) && event->State() == kPressEnds) {
    OnRelease();
  } else if (IsMouseMove(event->type) && m_dragging) {
    m_collection->ContinuePointDrag(*event);
  }
}

void CPointsCollection3DEventHandler::OnPress(ViewportEvent3D& event) {
  // BeginPointDrag returns false when the press leaves nothing selected, and the moves that follow
  // are then ignored.
  if (m_collection->BeginPointDrag(event)) m_dragging = true;
}

void CPointsCollection3DEventHandler::OnRelease() {
  if (!m_dragging) return;
  // Cleared first, so the flag is already down when EndPointDrag notifies the listeners.
  m_dragging = false;
  m_collection->EndPointDrag();
}

void CPointsCollection3DEventHandler::LoseFocus() {
  if (m_collection != nullptr) m_collection->ForgetSelection();
}

}  // namespace Mirevo
