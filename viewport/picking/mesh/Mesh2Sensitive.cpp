#include "picking/mesh/Mesh2Sensitive.h"

#include "ErrorHandler.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/PublishedViewports.h"
#include "Voxadel/IGrob.h"
#include "curves/common/OwnedPointsCollection.h"
#include "tools/InterfaceOf.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr EditionModeType kDragEdition{2};

}  // namespace

CMesh2Sensitive::CMesh2Sensitive() {
  m_box = AutoPtr<CBoxDisplayObject>(new CBoxDisplayObject);
  m_box->Release();  // the creation's count; the AutoPtr keeps its own
  CreatePoints();
  m_editionMode = EditionModeType{1};
  m_pointsModes->SetEditionMode(EditionModeType{1});
  m_vertexMode = kWholeObjectMode;
}

void CMesh2Sensitive::CreatePoints() {
  constexpr const char* kMissing = "A mesh made pickable needs the points collection (class 674164) for its vertices";
  COwnedPointsCollection owned = CreateOwnedPointsCollection(this, kMissing);
  m_points = owned.points;
  m_pointsIntersectable = owned.intersectable;
  m_pointsHandler = owned.handler;
  m_pointsModes = As<IEditionMode>(m_points.Get());
  if (m_pointsModes == nullptr) Raise(kMissing);
}

CMesh2Sensitive::~CMesh2Sensitive() { DisconnectOwnedPointsCollection(m_points, this); }

// ==== The node and the mesh ====

void CMesh2Sensitive::SetNode(ISceneGraphNode* node) {
  m_node = node;
  if (node == nullptr) return;
  IRenderSystemClient* content = node->GetContent();
  // Set twice on one node, this object must not become its own mesh client.
  if (content != nullptr && content != static_cast<IRenderSystemClient*>(this)) SetMeshClient(content);
  node->SetContent(this);
}

void CMesh2Sensitive::Detach() {
  // The node may hold the last reference to this object.
  AutoPtr<IMesh2Sensitive> alive(this);
  if (m_meshClient == nullptr) {
    if (m_node != nullptr) m_node->SetContent(nullptr);
    return;
  }
  if (m_node != nullptr) m_node->SetContent(m_meshClient);
  m_node = nullptr;
  RemoveFromEveryViewportSelection();
}

// A viewport that still held this object in its selection would go on sending it events.
void CMesh2Sensitive::RemoveFromEveryViewportSelection() {
  for (const CPublishedViewport& published : PublishedViewports()) {
    if (auto* viewport = As<IViewport>(published.grob)) viewport->RemoveFromSelection(this);
  }
}

void CMesh2Sensitive::SetMesh(ICommon* object) {
  m_mesh = As<Voxadel::IMeshBuffer>(object);
  if (m_mesh == nullptr) return;
  const Math::CAABBox bounds = m_mesh->GetBoundingBox();
  m_box->SetBox(bounds.min.x, bounds.min.y, bounds.min.z, bounds.max.x, bounds.max.y, bounds.max.z);
  CopyVerticesToPoints();
}

void CMesh2Sensitive::SetVertexMode(Long mode) {
  m_vertexMode = mode;
  if (mode == kVertexMode) CopyVerticesToPoints();
}

void CMesh2Sensitive::CopyVerticesToPoints() {
  if (m_mesh == nullptr) return;
  const ULong count = m_mesh->GetNumVertices();
  m_points->SetNumPoints(count);
  for (ULong i = 0; i < count; ++i) {
    m_points->SetPoint(i, m_mesh->GetVertex(i));
    m_points->SetPointColor(i, m_pointColor);
  }
  m_points->Update();
  m_points->CreateRenderBuffers();
}

std::vector<std::int32_t> CMesh2Sensitive::SelectedPoints() {
  std::vector<std::int32_t> selection;
  m_points->GetSelection(selection);
  return selection;
}

// Indexes the mesh does not have (its vertices may have been changed since) are skipped.
void CMesh2Sensitive::CopySelectedPointsToMesh() {
  if (m_mesh == nullptr) return;
  const ULong vertexCount = m_mesh->GetNumVertices();
  for (std::int32_t index : SelectedPoints()) {
    const CPoint3f* point = m_points->GetPoint(static_cast<ULong>(index));
    if (index < 0 || static_cast<ULong>(index) >= vertexCount || point == nullptr) continue;
    m_mesh->SetVertex(static_cast<ULong>(index), *point);
  }
  m_mesh->Update(false);
}

// ==== Drawing ====

ULong CMesh2Sensitive::GetNumSubObjects(ICommon*) {
  if (m_meshClient == nullptr) return 0;
  m_focused = false;
  return m_vertexMode == kVertexMode ? 2 : 1;
}

void CMesh2Sensitive::GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf&) {
  auto* pointsClient = As<IRenderSystemClient>(m_points.Get());
  switch (index) {
    case 0: client = m_meshClient; break;
    case 1: client = m_focused ? static_cast<IRenderSystemClient*>(m_box.Get()) : pointsClient; break;
    case 2: client = pointsClient; break;
    default: client = nullptr; break;
  }
}

// ==== Modes and notifications ====

void CMesh2Sensitive::SetEditionMode(EditionModeType mode) {
  m_editionMode = mode;
  if (mode == kDragEdition) {
    m_points->SetFlagA(true);
    m_points->CreateRenderBuffers();
  }
  m_pointsModes->SetEditionMode(mode);
}

void CMesh2Sensitive::SetCoordRefMode(EditionModeCoordRef mode, const CTransformf& transform) {
  CBaseSensitive::SetCoordRefMode(mode, transform);
  m_pointsModes->SetCoordRefMode(mode, transform);
}

void CMesh2Sensitive::SetDirectionMode(EditionModeDirection mode) {
  m_directionMode = mode;
  m_pointsModes->SetDirectionMode(mode);
}

// The collection's selections and drags move the mesh's vertices, and this object's listeners
// hear of them under the same names.
void CMesh2Sensitive::GetNotification(const char* name, CNotificationParameters* params) {
  CopySelectedPointsToMesh();
  SendNotification(name, params);
}

}  // namespace Mirevo
