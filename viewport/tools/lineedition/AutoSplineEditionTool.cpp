/*
 * Edits an auto spline by passing the mouse to the control points and copying what they report
 * back into the curve. Their reports return through the OnPoints hooks with the list of selected
 * indices. m_dragging decides whether a report moves the curve, and m_selectedCount, taken from
 * the latest report, decides whether a rectangle selection runs. Insertion is tested here against
 * the sampled curve, while deletion waits for the release; both then fall back to select-and-drag
 * mode.
 */
#include "tools/lineedition/AutoSplineEditionTool.h"

#include "Math/Inverse.h"
#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Mirevo/ViewportCamera.h"
#include "curves/common/CurvePieceWalk.h"
#include "tools/editionobjects/ViewportRecord.h"

namespace Mirevo {

using namespace Varnoth;

bool C3DAutoSplineEditionTool::IsCurveSupported(I3DCurve* curve) {
  return curve != nullptr && curve->GetInterface(I3DAutoSpline::iid) != nullptr;
}

// SetCurve in the base calls this, so binding a curve also connects the tool. Connecting again
// after an insertion or deletion adds no second listener, since Connect drops the old ones first.
void C3DAutoSplineEditionTool::BuildEditionObject() {
  CControlPointsEditionTool::BuildEditionObject();
  Connect();
}

void C3DAutoSplineEditionTool::SetMode(ToolEditionMode mode) {
  m_mode = mode;
  if (m_pointsAction != nullptr) m_pointsAction->SetMode(mode);
}

// ==== Mouse ====

void C3DAutoSplineEditionTool::OnMouseDown(CNotificationInfo* info) {
  if (m_curve == nullptr) return;
  m_dragging = true;
  if (m_mode == eToolModeInsertPoint) {
    const bool inserted = InsertionTest(info, true);
    // The mode is left even when the press misses the curve. It must change before the nested
    // call, which would otherwise run the insertion test again and could add a second knot.
    SetMode(eToolModeSelectAndDrag);
    // The same press now grabs the new knot.
    if (inserted) OnMouseDown(info);
    return;
  }
  ForwardToControlPoints(&IToolAction::OnMouseDown, info);
  // Read after forwarding, so that the count can reflect this press: with no knot selected, the
  // drag draws a rectangle.
  m_rectangleActive = m_selectedCount == 0;
  if (m_selectionRectangle != nullptr) m_selectionRectangle->OnMouseDown(info);
}

void C3DAutoSplineEditionTool::OnMouseMove(CNotificationInfo* info) {
  if (m_curve == nullptr) return;
  if (m_mode == eToolModeInsertPoint) {
    if (InsertionTest(info, false)) SetSelectionCursor();
    else RestoreCursor();
    return;
  }
  ForwardToControlPoints(&IToolAction::OnMouseMove, info);
  if (m_rectangleActive && m_selectionRectangle != nullptr) m_selectionRectangle->OnMouseMove(info);
}

void C3DAutoSplineEditionTool::OnMouseUp(CNotificationInfo* info) {
  if (m_curve == nullptr) return;
  // Cleared before forwarding, so an update reported during the release is not written into the
  // curve.
  m_dragging = false;
  ForwardToControlPoints(&IToolAction::OnMouseUp, info);
  if (m_selectionRectangle != nullptr) m_selectionRectangle->OnMouseUp(info);
  m_rectangleActive = false;
  RestoreCursor();
  m_boxDirty = true;
}

void C3DAutoSplineEditionTool::OnReset(CNotificationInfo* info) {
  if (m_curve == nullptr) return;
  m_dragging = false;
  m_rectangleActive = false;
  ForwardToControlPoints(&IToolAction::OnReset, info);
}

bool C3DAutoSplineEditionTool::InsertionTest(CNotificationInfo* info, bool insert) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (event == nullptr || event->camera == nullptr) return false;
  ISceneGraphNode* owner = GetOwnerNode();
  const CTransformf* ownerWorld = owner != nullptr ? owner->GetWorldTransform() : nullptr;
  const CTransformf world = ownerWorld != nullptr ? *ownerWorld : CTransformf::Identity();
  CCurvePiece hitPiece;
  float fraction = 0.0f;
  const bool hit = FindCurvePiece(*m_curve, m_curve->GetNumSubdivisions(), world, [&](const CCurvePiece& piece) {
    CPoint3f onLine;
    if (!event->camera->HitLine(piece.from, piece.to, event->position, onLine, fraction)) return false;
    hitPiece = piece;
    return true;
  });
  if (hit && insert) {
    // The fraction runs along the piece: from (0,0,0) to (4,0,0), 0.25 gives (1,0,0). The pieces
    // were placed with the world transform, hence the inverse below.
    const CPoint3f point = hitPiece.from + (hitPiece.to - hitPiece.from) * fraction;
    // The curve keeps its knots in its node's frame.
    m_curve->InsertPoint(hitPiece.InsertionIndex(), Math::TransformPoint(Math::Inverse(world), point));
    m_curve->Update();
    BuildEditionObject();
  }
  return hit;
}

// ==== What the control points report ====

void C3DAutoSplineEditionTool::OnPointsUpdate(CLinesEditionToolsNotificationInfo& record) {
  m_selectedCount = static_cast<ULong>(record.indices.size());
  if (!m_dragging) return;
  CopyListedPointsIntoCurve(record);
  if (m_selectedCount > 0) SendOnSlot(eUpdate, &record);
}

void C3DAutoSplineEditionTool::OnPointsPress(CLinesEditionToolsNotificationInfo& record) {
  m_selectedCount = static_cast<ULong>(record.indices.size());
  m_rectangleActive = m_selectedCount == 0;
  if (m_selectedCount > 0) SendOnSlot(eBeginUpdate, &record);
}

void C3DAutoSplineEditionTool::OnPointsRelease(CLinesEditionToolsNotificationInfo& record) {
  m_selectedCount = static_cast<ULong>(record.indices.size());
  if (m_selectedCount == 0) return;
  if (m_mode == eToolModeDeletePoints) {
    // The record still lists the indices from before the deletion when it goes out on
    // "FinishUpdate" below.
    DeleteListedPointsAndRebuild(record);
    SetMode(eToolModeSelectAndDrag);
  }
  SendOnSlot(eFinishUpdate, &record);
}

}  // namespace Mirevo
