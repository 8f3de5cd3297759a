/*
 * Turns a list of points into straight line pieces, one between neighbours and one more back to
 * the start when the curve is closed. Update and DragRebuild share RebuildLine; Update then also
 * synchronises the control points and recreates buffers if needed, while DragRebuild just refills
 * the mesh's buffers. Inserting a point marks the buffers for recreation and leaves the redraw to
 * a later call.
 */
#include "curves/polyline/Polyline.h"

#include <algorithm>

#include "curves/common/CurveSampling.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

// Shared by every polyline: a drag moved points since the last "EndDrag".
bool g_polylineDragged = false;

constexpr ULong kPolylineSubdivisions = 1;

}  // namespace

C3DPolyline::C3DPolyline() : CCurveSensitive(kPolylineSubdivisions) {}

bool& C3DPolyline::DraggedFlag() { return g_polylineDragged; }

CPoint3f C3DPolyline::GetSegmentPoint(ULong segment, float t) {
  const ULong n = GetNumPoints();
  if (segment >= n) return {};
  t = std::min(t, 1.0f);
  const ULong next = segment + 1 < n ? segment + 1 : 0;
  return Lerp(m_vPoints[segment], m_vPoints[next], t);
}

ULong C3DPolyline::InsertPoint(ULong position, const CPoint3f& point) {
  const ULong n = GetNumPoints();
  if (position > n) return n;
  const ULong at = position + 1 < n ? position + 1 : position;
  m_vPoints.insert(m_vPoints.begin() + at, point);
  m_bRecreateBuffers = true;
  return n + 1;
}

void C3DPolyline::Update() {
  if (m_vPoints.empty()) {
    EmptyLine();
    return;
  }
  if (!RebuildLine()) return;
  SyncControlPoints();
  RecreateBuffersIfNeeded();
}

void C3DPolyline::DragRebuild() {
  if (m_vPoints.empty() || !RebuildLine()) return;
  m_Mesh.FillRenderBuffers();
}

bool C3DPolyline::RebuildLine() {
  const ULong n = GetNumPoints();
  const ULong k = m_uiNumSubdivisions;
  // One more than the pieces set below when there is one subdivision: four points give 4 if open
  // and 5 if closed. A single open point gives 1, hence no line. Callers rule out n = 0, where n -
  // 1 would wrap round.
  const ULong budget = m_bClosed ? (n + 1) * k : (n - 1) * k + 1;
  if (budget <= 1) return false;
  PrepareLineMesh(2 * budget - 2, budget);
  for (ULong i = 0; i + 1 < n; ++i) SetLinePiece(i, m_vPoints[i], m_vPoints[i + 1], PieceColor(i));
  if (m_bClosed) SetLinePiece(n - 1, m_vPoints[n - 1], m_vPoints[0], PieceColor(n - 1));
  return true;
}

}  // namespace Mirevo
