/*
 * Holds a curve's points and what is drawn and picked from them: a line-list mesh coloured by
 * piece, a points collection showing the control points, and a box hull filled on demand.
 * m_vPoints holds the shape, and the control points are a copy with the same numbering. Dragging
 * and deleting come back from that collection through GetNotification, which changes the curve,
 * rebuilds it and tells the curve's own listeners. In insert mode a ray pick walks the sampled
 * line; in the other modes the control points answer it.
 */
#include "curves/common/CurveSensitive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Math/Inverse.h"
#include "Math/TransformOps.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/ViewportCamera.h"
#include "Mirevo/ViewportEvent3D.h"
#include "curves/common/CurvePieceWalk.h"
#include "curves/common/CurveSampling.h"
#include "curves/common/OptionalMaterial.h"
#include "curves/common/OwnedPointsCollection.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

constexpr const char* kLineEffect = "Dat/Shaders/VertexColor_Alpha.fx";
constexpr ULong kLineList = 2;
constexpr Long kPressStarts = 1;
constexpr Long kInsertMode = 4;
constexpr Long kDeleteMode = 5;
constexpr Long kDragMode = 2;

// A null name matches nothing; strcmp must not be given one.
bool SameName(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

// ==== Construction ====

template <class TCurve>
CCurveSensitive<TCurve>::CCurveSensitive(ULong subdivisions) : m_uiNumSubdivisions(subdivisions) {
  m_Mesh.Init(true, true);
  m_Mesh.SetPrimitiveType(kLineList);
  m_Mesh.SetMaterial(LoadOptionalMaterial(kLineEffect));
  CreateControlPoints();
  m_Hull.Create(this, "A curve needs the box hull (class 300110)");
}

template <class TCurve>
CCurveSensitive<TCurve>::~CCurveSensitive() {
  // The hull and the points collection were both given this object when they were created, so both
  // ties are cut before the members go.
  m_Hull.StopListening();
  DisconnectOwnedPointsCollection(m_pPoints, this);
}

template <class TCurve>
void CCurveSensitive<TCurve>::CreateControlPoints() {
  COwnedPointsCollection owned =
      CreateOwnedPointsCollection(this, "A curve needs the points collection (class 674164) for its control points");
  m_pPoints = owned.points;
  m_pPointsIntersectable = owned.intersectable;
  m_pPointsHandler = owned.handler;
}

template <class TCurve>
ICommon* CCurveSensitive<TCurve>::GetInterface(Long id) {
  if (id == I3DCurve::iid) return static_cast<TCurve*>(this);
  return Base::GetInterface(id);
}

// ==== Points ====

template <class TCurve>
CPoint3f CCurveSensitive<TCurve>::GetCurvePoint(float t) {
  // PolygonPoint has its own test for no points, but ClosedCurveEnd() would be evaluated before
  // that call, so an empty curve has to leave here.
  if (m_vPoints.empty()) return {};
  return PolygonPoint(m_vPoints, m_bClosed, t, ClosedCurveEnd());
}

template <class TCurve>
CPoint3f CCurveSensitive<TCurve>::GetUniformPoint(float t) {
  return UniformPoint(m_vPoints, t);
}

template <class TCurve>
void CCurveSensitive<TCurve>::SetNumPoints(ULong count) {
  m_vPoints.resize(count);
  m_bRecreateBuffers = true;
}

template <class TCurve>
void CCurveSensitive<TCurve>::SetPoint(ULong index, const CPoint3f& point) {
  // An index out of range is ignored. The number of points stays the same, so the buffer flag is
  // not raised, unlike in the calls that add or remove points.
  if (IsValidIndex(index)) m_vPoints[index] = point;
}

template <class TCurve>
CPoint3f CCurveSensitive<TCurve>::GetPoint(ULong index) {
  return IsValidIndex(index) ? m_vPoints[index] : CPoint3f{};
}

template <class TCurve>
void CCurveSensitive<TCurve>::AddPoint(const CPoint3f& point) {
  m_vPoints.push_back(point);
  m_bRecreateBuffers = true;
}

template <class TCurve>
void CCurveSensitive<TCurve>::DeletePoint(ULong index) {
  if (!IsValidIndex(index)) return;
  // Later points move down by one, so an index held for a higher point no longer fits;
  // DeleteSelectedPoints therefore works from the highest down.
  m_vPoints.erase(m_vPoints.begin() + index);
  m_bRecreateBuffers = true;
}

// ==== Colours ====

template <class TCurve>
void CCurveSensitive<TCurve>::SetSegmentColor(ULong segment, ULong color) {
  const std::size_t n = m_vPoints.size();
  // The list is made at the first colour set (also after SetSegmentColors turned colours on).
  const bool first = !m_bSegmentColors || m_vSegmentColors.empty();
  const std::size_t size = first ? (m_bClosed ? n + 1 : n) : m_vSegmentColors.size();
  // An open curve without points has size 0 and leaves here, which also keeps n - 1 below from
  // wrapping.
  if (segment >= size) return;
  if (first) {
    // Sized one past the segments; the entry past them keeps 0.
    m_vSegmentColors.assign(size, 0);
    // The other segments start with the curve colour, so colouring one leaves their look alone. An
    // open curve of 4 points gets 4 entries, of which 3 are filled; a closed one gets 5, of which
    // 4 are filled.
    std::fill_n(m_vSegmentColors.begin(), m_bClosed ? n : n - 1, m_uiColor);
    m_bSegmentColors = true;
  }
  m_vSegmentColors[segment] = color;
  this->Update();
}

template <class TCurve>
ULong CCurveSensitive<TCurve>::GetSegmentColor(ULong segment) {
  if (!m_bSegmentColors) return m_uiColor;
  return segment < m_vSegmentColors.size() ? m_vSegmentColors[segment] : 0;
}

template <class TCurve>
ULong CCurveSensitive<TCurve>::PieceColor(ULong piece) const {
  // Colours are sized when the first is set; pieces added since take the curve colour.
  if (m_bSegmentColors) return piece < m_vSegmentColors.size() ? m_vSegmentColors[piece] : m_uiColor;
  // Reached only while segment colours are off: once they are on, they take precedence and a
  // highlight does not show.
  const bool highlighted = piece < m_vSegmentHighlight.size() && m_vSegmentHighlight[piece] == 1;
  return highlighted ? kHighlightColor : m_uiColor;
}

// ==== Line mesh and control points ====

template <class TCurve>
void CCurveSensitive<TCurve>::PrepareLineMesh(ULong vertices, ULong pieces) {
  m_Mesh.SetNumVertices(vertices);
  m_Mesh.SetNumIndices(vertices);
  m_Mesh.SetNumColorChannels(0);
  m_Mesh.SetNumColorChannels(1);
  // The list grows but never shrinks here, so highlights already set survive a rebuild with fewer
  // pieces.
  if (m_vSegmentHighlight.size() < pieces) m_vSegmentHighlight.resize(pieces, 0);
}

template <class TCurve>
void CCurveSensitive<TCurve>::SetLinePiece(ULong piece, const CPoint3f& from, const CPoint3f& to, ULong color) {
  // Each piece owns two vertices, so neighbours can differ in colour where they meet: piece 3
  // fills vertices and indices 6 and 7. PrepareLineMesh must have sized the mesh for them first.
  const ULong first = 2 * piece;
  m_Mesh.SetVertex(first, from);
  m_Mesh.SetVertex(first + 1, to);
  m_Mesh.SetColor(0, first, color);
  m_Mesh.SetColor(0, first + 1, color);
  m_Mesh.SetIndex(first, static_cast<Word>(first));
  m_Mesh.SetIndex(first + 1, static_cast<Word>(first + 1));
}

template <class TCurve>
void CCurveSensitive<TCurve>::EmptyLine() {
  // With no vertices GetNumSubObjects answers 0, so the control points are not offered for drawing
  // either.
  m_Mesh.SetNumVertices(0);
  m_Mesh.SetNumIndices(0);
  m_pPoints->SetNumPoints(0);
  m_pPoints->Update();
  RecreateBuffersIfNeeded();
}

template <class TCurve>
void CCurveSensitive<TCurve>::SyncControlPoints() {
  // The copy runs one way, from the curve to the collection. Control point i must stay curve point
  // i, because drag and delete notifications name points by that index.
  const ULong n = static_cast<ULong>(m_vPoints.size());
  m_pPoints->SetNumPoints(n);
  for (ULong i = 0; i < n; ++i) m_pPoints->SetPoint(i, m_vPoints[i]);
  m_pPoints->Update();
}

template <class TCurve>
void CCurveSensitive<TCurve>::RecreateBuffersIfNeeded() {
  // Several changes of the point count before a rebuild cost one refill, since they all raise the
  // same flag.
  if (!m_bRecreateBuffers) return;
  m_Mesh.FillRenderBuffers();
  m_pPoints->CreateRenderBuffers();
  m_bRecreateBuffers = false;
}

template <class TCurve>
ULong CCurveSensitive<TCurve>::GetNumSubObjects(ICommon*) {
  // Fewer than two vertices make no piece. Edition mode 0 shows the line alone; the other modes
  // add the control points as the second object, in the order GetSubObject uses.
  if (m_Mesh.GetNumVertices() < 2) return 0;
  return this->m_editionMode != 0 ? 2 : 1;
}

template <class TCurve>
void CCurveSensitive<TCurve>::GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf&) {
  if (index == 0) {
    client = static_cast<IRenderSystemClient*>(&m_Mesh);
    return;
  }
  // Any index but 0 means the control points. The transform is left as the caller passed it.
  client = static_cast<IRenderSystemClient*>(m_pPoints->GetInterface(IRenderSystemClient::iid));
}

// ==== Box hull ====

template <class TCurve>
AutoPtr<Voxadel::IHull> CCurveSensitive<TCurve>::GetHullObject(Long kind) {
  return m_Hull.GetHullObject(kind);
}

template <class TCurve>
Core::INotifyListener::ListenerRetInfo CCurveSensitive<TCurve>::Notify(const FastString& key, Core::INotifier*,
                                                                 Core::CNotificationInfo*) {
  // The box is computed when its slot is asked for and the curve is marked dirty, so many edits
  // between two requests cost one computation.
  if (!(key == FastString(Voxadel::kGetBoxHullSlot)) || !m_bBoxDirty) return Core::INotifyListener::eContinue;
  // Lowered before the work, so a further notification during it stops at the test above.
  m_bBoxDirty = false;
  // Without points the hull keeps whatever box it had.
  if (!m_vPoints.empty()) {
    m_Hull.SetBox(ComputeBox());
  }
  return Core::INotifyListener::eContinue;
}

template <class TCurve>
Math::CAABBox CCurveSensitive<TCurve>::ComputeBox() {
  Math::CAABBox box;
  // Samples the curve's own segments instead of merging its points, so a spline that swings
  // outside its points is still followed, as finely as the picks sample it.
  MergeSegmentSamples(*this, m_uiNumSubdivisions, box);
  return box;
}

// ==== Modes and events ====

template <class TCurve>
void CCurveSensitive<TCurve>::SetEditionMode(EditionModeType mode) {
  CBaseSensitive::SetEditionMode(mode);
  // The collection must offer IEditionMode, as the pointer is used untested here and in the two
  // methods below. Passing each mode on keeps the control points in step with the curve.
  AutoPtr<IEditionMode>(m_pPoints)->SetEditionMode(mode);
}

template <class TCurve>
void CCurveSensitive<TCurve>::SetCoordRefMode(EditionModeCoordRef mode, const CTransformf& transform) {
  CBaseSensitive::SetCoordRefMode(mode, transform);
  AutoPtr<IEditionMode>(m_pPoints)->SetCoordRefMode(mode, transform);
}

template <class TCurve>
void CCurveSensitive<TCurve>::SetDirectionMode(EditionModeDirection mode) {
  CBaseSensitive::SetDirectionMode(mode);
  AutoPtr<IEditionMode>(m_pPoints)->SetDirectionMode(mode);
}

template <class TCurve>
void CCurveSensitive<TCurve>::NotifyEvent(ViewportEvent3D* event) {
  // The curve handles no event itself; what the control points make of it returns through
  // GetNotification.
  if (m_pPointsHandler != nullptr) m_pPointsHandler->NotifyEvent(event);
}

// ==== Picking ====

template <class TCurve>
bool CCurveSensitive<TCurve>::IntersectRay(HitList& hits, const CPoint3f& origin, const CPoint3f& direction,
                                           const CPoint2f& pixel, ViewportEvent3D* event) {
  bool hit = false;
  if (this->m_editionMode == kInsertMode) {
    ULong segment = 0;
    CPoint3f point;
    hit = HitLine(pixel, event, segment, point);
    // Moving over the line reports a hit without changing anything; the point is inserted when the
    // press starts.
    if (hit && event != nullptr && event->State() == kPressStarts) InsertAtLineHit(segment, point);
  } else {
    HitList own;
    // The control points fill a list of their own, and the caller receives one entry naming the
    // curve instead of the collection.
    m_pPointsIntersectable->IntersectRay(own, origin, direction, pixel, event);
    hit = !own.empty();
  }
  if (hit) hits.emplace_back(0.0f, static_cast<ISensitive*>(this));
  return hit;
}

template <class TCurve>
bool CCurveSensitive<TCurve>::IntersectRectangle(HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                                                 ViewportEvent3D* event) {
  // There is no insert-mode branch here: a rectangle tests the control points in every mode, never
  // the line.
  HitList own;
  m_pPointsIntersectable->IntersectRectangle(own, corner1, corner2, event);
  if (own.empty()) return false;
  hits.emplace_back(0.0f, static_cast<ISensitive*>(this));
  return true;
}

template <class TCurve>
bool CCurveSensitive<TCurve>::HitLine(const CPoint2f& pixel, ViewportEvent3D* event, ULong& segment,
                                      CPoint3f& point) {
  if (event == nullptr || event->camera == nullptr) return false;
  const CViewportCamera& camera = *event->camera;
  const CTransformf* world = event->node != nullptr ? event->node->GetWorldTransform() : nullptr;
  // Kept in a member because InsertAtLineHit needs its inverse, so HitLine has to run before it.
  m_tWorld = world != nullptr ? *world : CTransformf::Identity();
  return FindCurvePiece(*this, m_uiNumSubdivisions, m_tWorld, [&](const CCurvePiece& piece) {
    CPoint3f onLine;
    float fraction = -1.0f;
    if (!camera.HitLine(piece.from, piece.to, pixel, onLine, fraction)) return false;
    // A world position: fraction 0.25 on a piece from x = 0 to x = 8 gives x = 2.
    point = piece.from + (piece.to - piece.from) * fraction;
    // On an open curve of 4 points the last piece answers 3 and the earlier pieces of the same
    // segment 2; on a closed one the closing segment answers 4. InsertPositionForHit turns this
    // code into an index.
    segment = piece.LineCode();
    return true;
  });
}

template <class TCurve>
void CCurveSensitive<TCurve>::InsertAtLineHit(ULong segment, const CPoint3f& point) {
  const ULong position = InsertPositionForHit(segment);
  // The line was hit in world space; the curve keeps its points in its node's frame.
  this->InsertPoint(position, Math::TransformPoint(Math::Inverse(m_tWorld), point));
  // Comes before the notification, so listeners find the curve already updated.
  this->Update();
  // Room enough for a 32-bit number, at most 11 characters with its sign, and the terminator.
  char name[16];
  std::snprintf(name, sizeof name, "%d", static_cast<int>(position));
  CNotificationParameters params;
  params.emplace_back(name, position);
  this->SendNotification("InsertPoint", &params);
}

// ==== Notifications of the control points ====

template <class TCurve>
void CCurveSensitive<TCurve>::GetNotification(const char* name, CNotificationParameters* params) {
  if (SameName(name, "ContinueDrag")) {
    MoveDraggedPoints(params);
  } else if (SameName(name, "EndDrag")) {
    // A press in drag mode that never moved is no edit.
    if (this->m_editionMode == kDragMode && !DraggedFlag()) return;
    // Lowered for the next press. The box is marked dirty here, at the end of the drag, and not at
    // each move.
    DraggedFlag() = false;
    m_bBoxDirty = true;
  } else if (SameName(name, "SelectPoint") && this->m_editionMode == kDeleteMode) {
    // The selection is used up by the deletion: listeners get "DeletePoint" and not "SelectPoint".
    DeleteSelectedPoints(params);
    return;
  }
  this->SendNotification(name, params);
}

template <class TCurve>
void CCurveSensitive<TCurve>::MoveDraggedPoints(CNotificationParameters* params) {
  DraggedFlag() = true;
  if (params != nullptr) {
    for (const CNotificationParameter& param : *params) {
      // The parameter carries just the index; the new position is read from the collection, and an
      // index without a point there is skipped.
      const ULong index = static_cast<ULong>(param.GetLong());
      if (const CPoint3f* moved = m_pPoints->GetPoint(index)) this->SetPoint(index, *moved);
    }
  }
  DragRebuild();
}

template <class TCurve>
void CCurveSensitive<TCurve>::DeleteSelectedPoints(CNotificationParameters* params) {
  std::vector<Long> selected;
  if (params != nullptr) {
    for (const CNotificationParameter& param : *params) selected.push_back(param.GetLong());
  }
  // Highest first, so a deletion never shifts an index still to come: with 1 and 4 selected,
  // deleting 1 first would turn point 4 into point 3.
  std::sort(selected.begin(), selected.end(), std::greater<>());
  for (Long index : selected) {
    // Two points always remain, enough for one segment. With all of 3 points selected, only index
    // 2 is deleted.
    if (m_vPoints.size() <= 2) break;
    if (index >= 0) this->DeletePoint(static_cast<ULong>(index));
  }
  // The selected indices would now name other points.
  m_pPoints->ClearSelection();
  this->Update();
  // The parameters are the selection as it arrived, including indices the loop left alone.
  this->SendNotification("DeletePoint", params);
}

// The member templates are defined in this source file, so a further curve kind needs its own
// instantiation here to link.
template class CCurveSensitive<I3DPolyline>;
template class CCurveSensitive<I3DAutoSpline>;

}  // namespace Mirevo
