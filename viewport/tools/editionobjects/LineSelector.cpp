/*
 * Draws a curve as coloured line pieces, tracks the piece under the pointer and reports presses on
 * it. The mesh build and the pick walk the curve through FindCurvePiece with the same sample
 * count, so a piece's position in the walk is also its index in the mesh. Moves with the button up
 * refresh hover, highlight and cursor; a press does the same and may then notify the tool. The
 * mesh is rebuilt only by SetCurve or by a changed tessellation, and that property can be read
 * only once Init has stored its handle.
 */
#include "tools/editionobjects/LineSelector.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Math/Inverse.h"
#include "Math/PointOps.h"
#include "Math/TransformOps.h"
#include "Mirevo/I3DCurve.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "Mirevo/ViewportCamera.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/PropertyTypes.h"
#include "curves/common/CurvePieceWalk.h"
#include "curves/common/OptionalMaterial.h"
#include "tools/editionobjects/ViewportRecord.h"
#include "tools/kernel/PublishedToolsKernel.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint2f;
using Math::CPoint3f;
using Math::CTransformf;

namespace {

constexpr const char* kTessellationProperty = "Data.iNumTesselations";
constexpr const char* kLineEffect = "Dat/shaders/VertexColor_Alpha.fx";
constexpr ULong kLineList = 2;

}  // namespace

// ==== Construction and properties ====

CLineSelector::CLineSelector() {
  m_lineMesh.SetPrimitiveType(kLineList);
  m_lineMesh.SetNumColorChannels(1);
  // The same three slots as the control points, so that a tool listens to both alike.
  CreateNotifySlot("UpdateTool");
  m_preUpdateToolSlot = CreateNotifySlot("PreUpdateTool");
  CreateNotifySlot("PostUpdateTool");
  // Listening starts before Init has a property handle, which is why Notify tests the optional
  // handle before comparing it.
  AddListener("SetProp", this, Core::INotifier::eDefaultPriority);
}

void CLineSelector::Init() {
  CBaseGrob::Init();
  ULong handle = 0;
  // A value loaded with the grob is kept; the default of 1 applies only when the property has to
  // be added.
  if (!ExistProperty(kTessellationProperty, &handle)) {
    handle = AddProperty(kTessellationProperty, "Samples per segment of the drawn line", Long(1),
                         ULong(Voxadel::ePropertyModeDefault));
  }
  m_tessellationHandle = handle;
  ReadTessellation();
  m_toolsKernel = PublishedToolsKernel();
}

void CLineSelector::GuardTessellation(Long value) {
  if (value < 1 && m_tessellationHandle) SetProperty(*m_tessellationHandle, Long(1));
}

void CLineSelector::ReadTessellation() {
  Long value = 1;
  GetProperty(*m_tessellationHandle, value);
  if (value < 1) {
    // The write comes back through "SetProp".
    GuardTessellation(value);
    // The local value is corrected too, so the rest of this call agrees with the property. With 5
    // in use and 0 written, the guard writes 1; once the nested read has stored 1 and rebuilt the
    // mesh, the comparison below ends this call without a second build.
    value = 1;
  }
  if (value == m_numTessellations) return;
  m_numTessellations = value;
  // The highlighted piece is counted in the new samples, so the line follows them.
  if (m_curve != nullptr) BuildLineMesh();
}

Core::INotifyListener::ListenerRetInfo CLineSelector::Notify(const FastString& key, Core::INotifier* notifier,
                                                             Core::CNotificationInfo* info) {
  if (key == FastString("SetProp") && info != nullptr && info->m_uiCID == Voxadel::CGrobPropNotificationInfo::CID &&
      m_tessellationHandle && static_cast<Voxadel::CGrobPropNotificationInfo*>(info)->m_uiHandle == *m_tessellationHandle) {
    ReadTessellation();
  }
  return CBaseGrob::Notify(key, notifier, info);
}

// ==== The line mesh ====

void CLineSelector::SetCurve(I3DCurve* curve) {
  m_curve = curve;
  BuildLineMesh();
}

// Each piece has its own two vertices, so that one piece takes the highlight alone.
void CLineSelector::BuildLineMesh() {
  // The flag is raised before the load, so a material that cannot be loaded is not tried again at
  // every rebuild.
  if (!m_materialLoaded) {
    m_materialLoaded = true;
    if (AutoPtr<Render::IMaterialResource> material = LoadOptionalMaterial(kLineEffect)) m_lineMesh.SetMaterial(material);
  }
  std::vector<CCurvePiece> pieces;
  if (m_curve != nullptr) {
    // Returning false for each piece carries the walk to the end of the curve. The identity frame
    // leaves the vertices in curve coordinates, whereas FindHit walks in the node's frame.
    FindCurvePiece(*m_curve, SamplesPerSegment(), CTransformf::Identity(), [&](const CCurvePiece& piece) {
      pieces.push_back(piece);
      return false;
    });
  }
  const ULong vertices = 2 * static_cast<ULong>(pieces.size());
  m_lineMesh.SetNumVertices(vertices);
  m_lineMesh.SetNumIndices(vertices);
  for (ULong p = 0; p < pieces.size(); ++p) {
    m_lineMesh.SetVertex(2 * p, pieces[p].from);
    m_lineMesh.SetVertex(2 * p + 1, pieces[p].to);
    m_lineMesh.SetIndex(2 * p, static_cast<std::uint16_t>(2 * p));
    m_lineMesh.SetIndex(2 * p + 1, static_cast<std::uint16_t>(2 * p + 1));
    ColorPiece(p, kLineColor);
  }
  // Every piece has just been given the line colour. An old index kept here would make Highlight
  // return early for that same piece and leave it plain.
  m_highlightedPiece.reset();
  m_lineMesh.CreateRenderBuffers();
}

// Piece 2, for example, owns vertices 4 and 5. Only the mesh's colours are set here; the callers
// create or update the render buffers afterwards.
void CLineSelector::ColorPiece(ULong piece, ULong color) {
  m_lineMesh.SetColor(0, 2 * piece, color);
  m_lineMesh.SetColor(0, 2 * piece + 1, color);
}

void CLineSelector::Highlight(std::optional<ULong> piece) {
  if (piece == m_highlightedPiece) return;
  m_highlightedPiece = piece;
  const ULong pieces = m_lineMesh.GetNumVertices() / 2;
  // An empty optional equals no index, so a pick without a hit returns every piece to the line
  // colour.
  for (ULong p = 0; p < pieces; ++p) ColorPiece(p, piece == p ? kHighlightColor : kLineColor);
  m_lineMesh.UpdateRenderBuffers();
}

void CLineSelector::GetSubObject(ULong, Render::IRenderSystemClient*& client, CTransformf&) {
  client = static_cast<Render::IRenderSystemClient*>(&m_lineMesh);
}

// ==== Mouse ====

void CLineSelector::OnMouseDown(Core::CNotificationInfo* info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (event == nullptr) return;
  // While this is set, moves do not pick, so the highlight stays on the piece found at the press
  // until a release or a reset.
  m_buttonDown = true;
  m_pressEvent = *event;
  PickLine(*event, true);
}

void CLineSelector::OnMouseMove(Core::CNotificationInfo* info) {
  const CViewportNotificationInfo* event = ViewportRecord(info);
  if (event != nullptr && !m_buttonDown) PickLine(*event, false);
}

void CLineSelector::OnMouseUp(Core::CNotificationInfo*) {
  ShowCursor(false);
  m_buttonDown = false;
}

void CLineSelector::OnReset(Core::CNotificationInfo*) { m_buttonDown = false; }

void CLineSelector::ShowCursor(bool overLine) {
  // The kernel is called only when the state changes, not on every mouse move.
  if (m_toolsKernel == nullptr || overLine == m_cursorSet) return;
  m_toolsKernel->SetCursor(overLine ? "CrossCursor" : "ArrowCursor");
  m_cursorSet = overLine;
}

// ==== Picking the line ====

void CLineSelector::PickLine(const CViewportNotificationInfo& event, bool press) {
  const CTransformf frame = NodeWorldTransform(event);
  const std::optional<LineHit> hit = FindHit(event, frame);
  // The hovered list has to be renewed before ReportPress, which copies it as the selection. It
  // holds one segment at most.
  m_hoveredSegments.clear();
  if (hit) m_hoveredSegments.push_back(hit->segment);
  Highlight(hit ? std::optional<ULong>(hit->piece) : std::nullopt);
  ShowCursor(hit.has_value());
  if (press && hit && !NearPieceEnd(*hit, event)) ReportPress(*hit, frame);
}

// Pieces missed before the hit are counted to get its mesh index: after misses on pieces 0, 1 and
// 2, a hit on the next one gives 3. A null curve or camera counts as no hit.
std::optional<CLineSelector::LineHit> CLineSelector::FindHit(const CViewportNotificationInfo& event,
                                                             const CTransformf& frame) const {
  if (m_curve == nullptr || event.camera == nullptr) return std::nullopt;
  const CViewportCamera& camera = *event.camera;
  LineHit found;
  ULong tested = 0;
  const bool hit = FindCurvePiece(*m_curve, SamplesPerSegment(), frame, [&](const CCurvePiece& piece) {
    CPoint3f onLine;
    float fraction = -1.0f;
    if (!camera.HitLine(piece.from, piece.to, event.position, onLine, fraction)) {
      ++tested;
      return false;
    }
    // The point is interpolated between the piece's ends: a fraction of 0.25 between x = 2 and x =
    // 6 gives x = 3.
    found = {tested, piece.LineCode(), piece.from + (piece.to - piece.from) * fraction, piece.from, piece.to};
    return true;
  });
  return hit ? std::optional<LineHit>(found) : std::nullopt;
}

// Distances are compared after projection, against half the camera's hit size: with a size of
// 0.03, a press within 0.015 of either end is not reported. The camera needs no null test, since
// FindHit gives a hit only when there is one.
bool CLineSelector::NearPieceEnd(const LineHit& hit, const CViewportNotificationInfo& event) {
  const CViewportCamera& camera = *event.camera;
  CPoint2f at, from, to;
  camera.GetProjectedPoint(hit.point, at);
  camera.GetProjectedPoint(hit.from, from);
  camera.GetProjectedPoint(hit.to, to);
  const float limit = 0.5f * camera.GetHitProjectedSize();
  return Math::Distance(at, from) < limit || Math::Distance(at, to) < limit;
}

void CLineSelector::ReportPress(const LineHit& hit, const CTransformf& frame) {
  m_selectedSegments = m_hoveredSegments;
  // The record lives on the stack, so a listener must copy what it wants to keep after the call.
  CLinesEditionToolsNotificationInfo record;
  record.hit = true;
  record.indices.assign(m_selectedSegments.begin(), m_selectedSegments.end());
  record.segment = hit.segment;
  // Walked in the node's frame; the tool inserts in the curve's own.
  record.point = Math::TransformPoint(Math::Inverse(frame), hit.point);
  NotifyListeners(m_preUpdateToolSlot, &record);
}

}  // namespace Mirevo
