/*
 * Edits the points of any curve through the control points and tells listeners about moves and
 * selection changes. The mouse handlers forward each event and keep m_dragging and
 * m_rectangleActive, and the OnPoints hooks turn the resulting reports into curve changes and
 * notifications. It passes the mode on but inserts and deletes nothing itself. The last reported
 * selection is shared by all instances, so binding a curve in one of them resets it for the others
 * too.
 */
#include "tools/lineedition/DefaultLineEditionTool.h"

#include <cstdint>
#include <vector>

#include "Mirevo/ToolNotificationInfos.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// The index list last reported by any default tool of the library.
std::vector<std::uint32_t>& LibrarySelection() {
  static std::vector<std::uint32_t> selection;
  return selection;
}

}  // namespace

// ==== Tool operations ====

void C3DDefaultLineEditionTool::SetCurve(I3DCurve* curve) {
  LibrarySelection().clear();
  CControlPointsEditionTool::SetCurve(curve);
  if (m_curve == nullptr) return;
  // Follows the base call, which binds the curve and forgets earlier node content. Connect is
  // needed as well, because BuildEditionObject doesn't connect in this tool.
  ActivateTool();
  Connect();
}

// Moves the point in the curve and in the collection, but leaves the curve's own Update to
// UpdateTool.
void C3DDefaultLineEditionTool::SetKnotPoint(ULong index, const CPoint3f& point) {
  if (m_curve == nullptr) return;
  m_curve->SetPoint(index, point);
  if (m_points == nullptr) return;
  m_points->SetPoint(index, point);
  // The sprites show the collection's points as of its last update: the moved point's goes along.
  m_points->Update();
}

void C3DDefaultLineEditionTool::UpdateTool() {
  if (m_curve == nullptr) return;
  m_curve->Update();
  // The rebuild also clears the selection in the control points.
  BuildEditionObject();
}

void C3DDefaultLineEditionTool::SetMode(ToolEditionMode mode) {
  m_mode = mode;
  if (m_pointsAction != nullptr) m_pointsAction->SetMode(mode);
  Connect();
}

// ==== Mouse ====

void C3DDefaultLineEditionTool::OnMouseDown(CNotificationInfo* info) {
  if (m_curve == nullptr) return;
  m_dragging = true;
  ForwardToControlPoints(&IToolAction::OnMouseDown, info);
  // Whether the rectangle follows is decided by the control points' "PreUpdateTool".
  if (m_selectionRectangle != nullptr) m_selectionRectangle->OnMouseDown(info);
}

void C3DDefaultLineEditionTool::OnMouseMove(CNotificationInfo* info) {
  if (m_curve == nullptr) return;
  ForwardToControlPoints(&IToolAction::OnMouseMove, info);
  if (m_rectangleActive && m_selectionRectangle != nullptr) m_selectionRectangle->OnMouseMove(info);
}

void C3DDefaultLineEditionTool::OnMouseUp(CNotificationInfo* info) {
  if (m_curve == nullptr) return;
  // Cleared before forwarding, so an update reported during the release doesn't copy points into
  // the curve.
  m_dragging = false;
  ForwardToControlPoints(&IToolAction::OnMouseUp, info);
  if (m_selectionRectangle != nullptr) m_selectionRectangle->OnMouseUp(info);
  m_rectangleActive = false;
  m_boxDirty = true;
  RestoreCursor();
}

void C3DDefaultLineEditionTool::OnReset(CNotificationInfo* info) {
  if (m_curve == nullptr) return;
  m_dragging = false;
  m_rectangleActive = false;
  ForwardToControlPoints(&IToolAction::OnReset, info);
}

// ==== What the control points report ====

void C3DDefaultLineEditionTool::OnPointsUpdate(CLinesEditionToolsNotificationInfo& record) {
  m_selectedCount = static_cast<ULong>(record.indices.size());
  // While dragging, the points are copied and the update is sent. Otherwise select-and-drag mode
  // keeps only the count, and other modes send the update without touching the curve.
  if (m_dragging) {
    CopyListedPointsIntoCurve(record);
  } else if (m_mode == eToolModeSelectAndDrag) {
    return;
  }
  SendWhenSelected(eUpdate, record);
}

void C3DDefaultLineEditionTool::OnPointsPress(CLinesEditionToolsNotificationInfo& record) {
  m_selectedCount = static_cast<ULong>(record.indices.size());
  // Goes by the hit and not by the count: a press that misses can still leave points selected, and
  // the rectangle must follow then too.
  m_rectangleActive = !record.hit && m_multipleSelection;
  ReportSelectionChange(record);
  SendWhenSelected(eBeginUpdate, record);
}

void C3DDefaultLineEditionTool::OnPointsRelease(CLinesEditionToolsNotificationInfo& record) {
  m_selectedCount = static_cast<ULong>(record.indices.size());
  ReportSelectionChange(record);
  SendWhenSelected(eFinishUpdate, record);
}

void C3DDefaultLineEditionTool::ReportSelectionChange(CLinesEditionToolsNotificationInfo& record) {
  // From an empty list, a press selecting point 3 is reported; the release with {3} again is not.
  if (record.indices == LibrarySelection()) return;
  // Stored first: a listener may press again while it hears the change.
  LibrarySelection() = record.indices;
  SendOnSlot(eSelectionUpdate, &record);
}

void C3DDefaultLineEditionTool::SendWhenSelected(ToolSlot slot, CLinesEditionToolsNotificationInfo& record) {
  if (!record.indices.empty()) SendOnSlot(slot, &record);
}

}  // namespace Mirevo
