/*
 * Connects the Bezier chain to the editable curve: knot edits keep the chain's slots in step, and
 * redraws sample the chain into short line pieces. The chain reads the curve's own points and
 * closed flag by reference, so moving a knot needs no copy, but its controls stay stale until they
 * are computed again. Update and DragRebuild therefore compute them before calling RebuildLine.
 */
#include "curves/spline/AutoSpline.h"

namespace Mirevo {

using Varnoth::Long;
using Varnoth::ULong;
using Varnoth::Math::CPoint3f;

namespace {

constexpr Varnoth::ULong kSubdivisions = 8;

}  // namespace

C3DAutoSpline::C3DAutoSpline() : CCurveSensitive(kSubdivisions) {
  m_boundingBox = Varnoth::Math::CAABBox(CPoint3f{}, CPoint3f{});
}

bool& C3DAutoSpline::DraggedFlag() {
  // One flag for every auto spline, apart from the polylines'.
  static bool dragged = false;
  return dragged;
}

// ==== Knots ====

void C3DAutoSpline::SetNumPoints(ULong count) {
  CCurveSensitive::SetNumPoints(count);
  m_chain.ResizeKnotSlots(count);
}

void C3DAutoSpline::AddPoint(const CPoint3f& point) {
  InsertPoint(static_cast<ULong>(m_vPoints.size()), point);
}

ULong C3DAutoSpline::InsertPoint(ULong position, const CPoint3f& point) {
  if (position > m_vPoints.size()) return static_cast<ULong>(m_vPoints.size());
  m_vPoints.insert(m_vPoints.begin() + position, point);
  // The slot goes in at the knot's own index, so the knots after it keep their controls until the
  // next computation.
  m_chain.InsertKnotSlot(position);
  m_bRecreateBuffers = true;
  return static_cast<ULong>(m_vPoints.size());
}

void C3DAutoSpline::DeletePoint(ULong index) {
  const ULong n = static_cast<ULong>(m_vPoints.size());
  if (index >= n) return;
  m_vPoints.erase(m_vPoints.begin() + index);
  m_chain.EraseKnotSlot(index);
  // Moves the later control points down by one before the count shrinks, since the loop still
  // reads the last of them. Deleting index 1 of 5 copies 2, 3 and 4 to 1, 2 and 3, then leaves
  // four.
  for (ULong i = index; i + 1 < n; ++i) {
    if (const CPoint3f* next = m_pPoints->GetPoint(i + 1)) m_pPoints->SetPoint(i, *next);
  }
  m_pPoints->SetNumPoints(n - 1);
}

ULong C3DAutoSpline::InsertPositionForHit(ULong segment) {
  const ULong n = static_cast<ULong>(m_vPoints.size());
  return segment + 1 < n ? segment + 1 : segment;
}

// ==== Controls ====

Long C3DAutoSpline::ControlPoint(const std::vector<CPoint3f>& controls, Long index, CPoint3f& out) {
  const Long size = static_cast<Long>(controls.size());
  // A miss answers the size and leaves `out` untouched. With four controls, index 2 answers 2,
  // while -1 and 4 both answer 4.
  if (index < 0 || index >= size) return size;
  out = controls[static_cast<std::size_t>(index)];
  return index;
}

Long C3DAutoSpline::GetInControlPoint(Long index, CPoint3f& out) {
  return ControlPoint(m_chain.GetInControls(), index, out);
}

Long C3DAutoSpline::GetOutControlPoint(Long index, CPoint3f& out) {
  return ControlPoint(m_chain.GetOutControls(), index, out);
}

// ==== Line mesh ====

ULong C3DAutoSpline::NumPieces() const {
  const ULong n = static_cast<ULong>(m_vPoints.size());
  if (n == 0) return 0;
  // Five knots at 8 subdivisions make 32 pieces when open and 40 when closed. The test for zero
  // above keeps n - 1 from wrapping round.
  return (m_bClosed ? n : n - 1) * m_uiNumSubdivisions;
}

bool C3DAutoSpline::RebuildLine() {
  const ULong pieces = NumPieces();
  if (pieces == 0) return false;
  const ULong m = m_uiNumSubdivisions;
  PrepareLineMesh(2 * pieces, pieces);
  const float perSegment = static_cast<float>(m);
  for (ULong w = 0; w < pieces; ++w) {
    // At 8 subdivisions piece 19 lies in segment 2 with f = 3 and runs from t = 3/8 to 4/8. The
    // end of a piece is the start of the next, so the line has no gaps. Highlights are looked up
    // by piece, not by segment.
    const ULong segment = w / m;
    const float f = static_cast<float>(w % m);
    // Segment colours are kept but not drawn: the curve colour, or the highlight.
    const ULong color = m_vSegmentHighlight[w] == 1 ? kHighlightColor : m_uiColor;
    SetLinePiece(w, GetSegmentPoint(segment, f / perSegment), GetSegmentPoint(segment, (f + 1.0f) / perSegment), color);
  }
  return true;
}

void C3DAutoSpline::Update() {
  // Comes before the test for empty points so that the chain's slots shrink to none as well.
  m_chain.ComputeControlPoints();
  if (m_vPoints.empty()) {
    EmptyLine();
    return;
  }
  if (!RebuildLine()) return;
  SyncControlPoints();
  RecreateBuffersIfNeeded();
}

void C3DAutoSpline::DragRebuild() {
  // A moved knot also changes the controls of its neighbours, so all are computed again during the
  // drag.
  m_chain.ComputeControlPoints();
  if (!RebuildLine()) return;
  m_Mesh.FillRenderBuffers();
}

// ==== Modes ====

void C3DAutoSpline::SetCoordRefMode(EditionModeCoordRef mode, const CTransformf& transform) {
  // Calls CBaseSensitive by name, so an override in CCurveSensitive would not run.
  CBaseSensitive::SetCoordRefMode(mode, transform);
}

void C3DAutoSpline::SetDirectionMode(EditionModeDirection mode) { CBaseSensitive::SetDirectionMode(mode); }

}  // namespace Mirevo
