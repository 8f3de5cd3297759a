/*
 * Keeps the last point of the curve as a moving end that presses fix and mouse moves drag.
 * m_waiting tells whether a line has been begun: the first press clears it and a valid reset sets
 * it again. Both that press and that reset need a viewport record.
 */
#include "tools/linecreation/DrawnLineCreationTool.h"

#include "curves/common/DrawnLineEnd.h"
#include "tools/editionobjects/ViewportRecord.h"

namespace Mirevo {

void CDrawnLineCreationTool::OnMouseDown(CNotificationInfo* info) {
  if (ViewportRecord(info) == nullptr) return;
  m_pressed = true;
  KeepPress(info);
  // A ray parallel to the plane keeps the previous point.
  if (const std::optional<CPoint3f> point = PlanePoint(&m_lastEvent)) m_lastPoint = *point;
  if (m_waiting) {
    m_curve->AddPoint(m_lastPoint);
    m_waiting = false;
  }
  // Pressing at A gives A, A; moving to B gives A, B; pressing there gives A, B, B, whose last
  // point moves on.
  m_curve->AddPoint(m_lastPoint);
  m_curve->Update();
}

void CDrawnLineCreationTool::OnMouseMove(CNotificationInfo* info) {
  // Once a line is begun, its end follows the mouse with the button up as well.
  if (!m_pressed && m_waiting) return;
  const std::optional<CPoint3f> point = PlanePoint(info);
  if (!point) return;
  m_curve->SetPoint(m_curve->GetNumPoints() - 1, *point);
  m_curve->Update();
}

void CDrawnLineCreationTool::OnReset(CNotificationInfo* info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  // A refused reset changes no state, so a later one can still finish the line.
  if (m_waiting || event == nullptr || event->camera == nullptr) return;
  m_pressed = false;
  m_waiting = true;
  switch (FinishDrawnLine(*m_curve, *event->camera)) {
    case EDrawnLineEnd::eTooShort: return;
    // Two points stay visible as a line but are not reported.
    case EDrawnLineEnd::eKeptTwo: return m_curve->Update();
    case EDrawnLineEnd::eFinished:
      m_curve->Update();
      SendFinish();
      return;
  }
}

}  // namespace Mirevo
