// Drawing a line with the viewport's events: a left press adds a point where the pick ray meets the
// drawing plane (the first press of a line adds it twice), the last point follows the mouse, and a
// right release finishes the line.
#include "Kernel.h"
#include "Math/TransformOps.h"
#include "Mirevo/ViewportEvent3D.h"
#include "curves/common/DrawnLineEnd.h"
#include "curves/editor/LineEditor.h"
#include "curves/polyline/Polyline.h"
#include "curves/spline/AutoSpline.h"
#include "picking/RayPlane.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

constexpr Long kDrawMode = 3;
// Registered by no viewport of its own; a component that wants a cancelling key registers it.
constexpr Long kEventAbandonLine = 11;

// z = 0 of the drawing-plane frame.
const CRayPlane kFramePlane{{0.0f, 0.0f, 1.0f}, 0.0f};

// The curve class a line kind draws, or 0 for a kind that draws nothing.
ULong CurveClassOf(Long kind) {
  if (kind == 0) return C3DPolyline::implID;
  if (kind == 1) return C3DAutoSpline::implID;
  return 0;
}

}  // namespace

bool CLineEditor::ProcessEvent(ViewportEvent3D* event) {
  if (event == nullptr) return false;
  if (m_editionMode != kDrawMode) {
    m_bPressed = false;
    return false;
  }
  m_pCamera = event->camera;
  switch (event->type) {
    case eEventFire:
      OnFire(*event);
      return true;
    case eEventMouseXMove:
    case eEventMouseYMove:
      FollowMouse(*event);
      return true;
    case eEventChange:
      if (event->State() == Tactor::eStateEndPress) FinishLine();
      return true;
    case eEventCtrl:
      return true;
    case kEventAbandonLine:
      AbandonLine();
      return true;
    default:
      return false;
  }
}

void CLineEditor::OnFire(const ViewportEvent3D& event) {
  if (event.State() == Tactor::eStateEndPress) m_bPressed = false;
  if (event.State() != Tactor::eStateStartPress) return;
  // A kind that makes no curve leaves everything as it was, the next press starting anew.
  if (m_bNewLine && !StartLine()) return;
  m_bPressed = true;
  const CPoint3f hit = PlaneHit(event);
  m_pDrawing->AddPoint(hit);
  if (m_bNewLine) {
    // The second point is the one that follows the mouse.
    m_pDrawing->AddPoint(hit);
    m_bNewLine = false;
  }
  m_pDrawing->Update();
}

bool CLineEditor::StartLine() {
  const ULong curveClass = CurveClassOf(m_iLineKind);
  AutoPtr<I3DCurve> curve = curveClass != 0 ? AutoPtr<I3DCurve>(Core::CreateObjectByImplID(curveClass)) : nullptr;
  if (curve == nullptr) return false;
  EndLine();
  m_pDrawing = curve;
  if (auto* modes = static_cast<IEditionMode*>(curve->GetInterface(IEditionMode::iid)))
    modes->SetEditionMode(EditionModeType{kDrawMode});
  return true;
}

void CLineEditor::FollowMouse(const ViewportEvent3D& event) {
  if (m_bNewLine || m_pDrawing == nullptr) return;
  const ULong count = m_pDrawing->GetNumPoints();
  if (count == 0) return;
  m_pDrawing->SetPoint(count - 1, PlaneHit(event));
  m_pDrawing->Update();
}

// The line finished last stays in m_pDrawing: only a line still being drawn is finished, so a
// second right release leaves the stored line alone.
void CLineEditor::FinishLine() {
  if (m_pCamera == nullptr) return;
  const bool drawing = !m_bNewLine && m_pDrawing != nullptr;
  m_bNewLine = true;
  m_bPressed = false;
  if (m_editionMode != kDrawMode || !drawing) return;
  if (FinishDrawnLine(*m_pDrawing, *m_pCamera) == EDrawnLineEnd::eFinished) m_pDrawing->Update();
  if (m_pDrawing->GetNumPoints() >= 2) StoreDrawnLine();
}

void CLineEditor::StoreDrawnLine() {
  m_vLines.push_back(m_pDrawing);
  m_vLinePlanes.push_back(m_tPlane);
  m_pDrawing->SetColor(kFinishedLineColor);
  Activate(m_pDrawing);
  SendNotification("END_LINE", nullptr);
}

void CLineEditor::AbandonLine() {
  m_bNewLine = true;
  EndLine();
  m_pDrawing = nullptr;
}

CPoint3f CLineEditor::PlaneHit(const ViewportEvent3D& event) const {
  const CPoint3f origin = Math::TransformPoint(m_tPlane, event.rayOrigin);
  const CPoint3f direction = Math::TransformDirection(m_tPlane, event.rayDirection);
  const std::optional<CPoint3f> onPlane = IntersectRayPlane(kFramePlane, origin, direction);
  return onPlane ? Math::TransformPoint(m_tPlaneInverse, *onPlane) : event.rayOrigin;
}

}  // namespace Mirevo
