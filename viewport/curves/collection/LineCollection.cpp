/*
 * Keeps the lines with their flags, sets up the mesh and the control points that show them, and
 * passes edits of the points on to the listeners. The line lists grow together in AddLine, so one
 * index serves them all; Build must then run to lay the lines out in the mesh. Display mode 1
 * brings in the control points, which are gathered again when that mode is set or a line is
 * switched. Their drags come back through GetNotification, which moves the lines before telling
 * the listeners.
 */
#include "curves/collection/LineCollection.h"

#include <cstring>

#include "curves/collection/LineCollection3DEventHandler.h"
#include "curves/common/OptionalMaterial.h"
#include "curves/common/OwnedPointsCollection.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kLineEffect = "Dat/Shaders/VertexColor.fx";
constexpr ULong kLineList = 2;
constexpr Long kWithControlPoints = 1;
constexpr EditionModeType kDragEdition{2};

// Shared by every line collection: a drag moved control points since the last "EndDrag".
bool g_lineCollectionDragged = false;

// A null name matches nothing; std::strcmp must not be given one.
bool SameName(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

// ==== Construction ====

CLineCollection::CLineCollection() {
  AutoPtr<CLineCollection3DEventHandler> handler(new CLineCollection3DEventHandler(this));
  handler->Release();  // the creator's count; the AutoPtr keeps its own
  // A bare pointer suffices, since the base holds the handler; the destructor needs the concrete
  // type to call Detach.
  m_lineHandler = handler.Get();
  SetHandler(AutoPtr<I3DEventHandler>(handler.Get()));
  m_Mesh.SetPrimitiveType(kLineList);
  m_Mesh.SetDynamicChannels(Voxadel::eMeshChannelColors);
  m_pMaterial = LoadOptionalMaterial(kLineEffect);
  m_Mesh.SetMaterial(m_pMaterial);
  COwnedPointsCollection owned = CreateOwnedPointsCollection(
      this, "The line collection needs the points collection (class 674164) for its control points");
  m_pPoints = owned.points;
  m_pPointsIntersectable = owned.intersectable;
  m_pPointsHandler = owned.handler;
  m_pPoints->SetFlagA(true);
}

CLineCollection::~CLineCollection() {
  // Someone may still hold the handler; it must not reach back into a collection that is gone.
  if (m_lineHandler != nullptr) m_lineHandler->Detach();
  DisconnectOwnedPointsCollection(m_pPoints, this);
}

// ==== Lines ====

void CLineCollection::AddLine(I3DCurve* curve, ULong color) {
  // A null curve takes no index. The colour is written to the curve itself, so every other holder
  // of that curve sees it too.
  if (curve == nullptr) return;
  curve->SetColor(color);
  m_vLines.emplace_back(curve);
  m_vLineSelected.push_back(false);
  m_vLineEnabled.push_back(true);
}

I3DCurve* CLineCollection::GetLine(ULong index) { return IsValidLine(index) ? m_vLines[index].Get() : nullptr; }

void CLineCollection::SetLineEnabled(ULong index, bool on) {
  if (!IsValidLine(index)) return;
  // The mesh layout stays as it is here; Build lays out the enabled lines anew. Only the control
  // points follow at once.
  m_vLineEnabled[index] = on;
  if (m_iDisplayMode == kWithControlPoints) GatherControlPoints();
}

void CLineCollection::SetLineFlag(ULong index, bool on) {
  if (IsValidLine(index)) m_vLines[index]->SetFlag(on);
}

bool CLineCollection::GetLineFlag(ULong index) { return IsValidLine(index) && m_vLines[index]->GetFlag(); }

void CLineCollection::SetLineColor(ULong index, ULong color) {
  if (IsValidLine(index)) m_vLines[index]->SetColor(color);
}

// With m_bSelectAny off, an enabled line whose curve flag is false cannot be picked; with it on,
// the flag does not matter. A disabled line is refused either way.
bool CLineCollection::IsPickable(ULong index) const {
  return IsValidLine(index) && m_vLineEnabled[index] && (m_bSelectAny || m_vLines[index]->GetFlag());
}

void CLineCollection::SetMaterial(Render::IMaterialResource* material) {
  // Kept as well as handed to the mesh, because DrawLines assigns m_pMaterial again over the whole
  // index range.
  m_pMaterial = material;
  m_Mesh.SetMaterial(material);
}

void CLineCollection::SetDisplayMode(Long mode) {
  m_iDisplayMode = mode;
  if (mode == kWithControlPoints) GatherControlPoints();
}

// ==== Modes ====

void CLineCollection::SetEditionMode(EditionModeType mode) {
  // The base keeps the mode that GetNotification tests and Build sets again; the points collection
  // needs the same one.
  CBaseSensitive::SetEditionMode(mode);
  AutoPtr<IEditionMode>(m_pPoints)->SetEditionMode(mode);
}

void CLineCollection::SetCoordRefMode(EditionModeCoordRef mode, const CTransformf& transform) {
  CBaseSensitive::SetCoordRefMode(mode, transform);
  AutoPtr<IEditionMode>(m_pPoints)->SetCoordRefMode(mode, transform);
}

void CLineCollection::SetDirectionMode(EditionModeDirection mode) {
  CBaseSensitive::SetDirectionMode(mode);
  AutoPtr<IEditionMode>(m_pPoints)->SetDirectionMode(mode);
}

// ==== Notifications of the control points ====

void CLineCollection::GetNotification(const char* name, CNotificationParameters* params) {
  // In edition mode 2, a press and release without a "ContinueDrag" leaves the flag false, and the
  // "EndDrag" stops here. In other edition modes "EndDrag" always goes on, as do all other names.
  if (SameName(name, "ContinueDrag")) {
    g_lineCollectionDragged = true;
    if (m_iDisplayMode == kWithControlPoints) MoveDraggedPoints(params);
  } else if (SameName(name, "EndDrag")) {
    // A press in drag mode that never moved is no edit.
    if (m_editionMode == kDragEdition && !g_lineCollectionDragged) return;
    // Cleared before the listeners hear the end, so the next press starts as unmoved.
    g_lineCollectionDragged = false;
  }
  SendNotification(name, params);
}

// ==== Render client ====

ULong CLineCollection::GetNumSubObjects(ICommon*) {
  // A line list needs two vertices for one segment; below that the control points are not offered
  // either.
  if (m_Mesh.GetNumVertices() < 2) return 0;
  return m_iDisplayMode == kWithControlPoints ? 2 : 1;
}

void CLineCollection::GetSubObject(ULong index, Render::IRenderSystemClient*& client, CTransformf&) {
  // Index 0 is the mesh and any other the control points. The display mode is not tested here, so
  // callers must stay below GetNumSubObjects.
  if (index == 0) {
    client = static_cast<Render::IRenderSystemClient*>(&m_Mesh);
    return;
  }
  client = static_cast<Render::IRenderSystemClient*>(m_pPoints->GetInterface(Render::IRenderSystemClient::iid));
}

}  // namespace Mirevo
