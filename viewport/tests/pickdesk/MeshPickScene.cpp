/*
 * Puts a face-coloured torus under a node, hands buffer and node to a mesh sensitivity and logs
 * how both change. Set-up runs from buffer to node to object, then modes, listener and box.
 * LogState afterwards follows the torus through the node's world transform and the buffer's
 * current vertices, so both a moved node and an edited mesh show in the log. The node's content is
 * logged too, which tells whether buffer or object holds the place.
 */
#include "MeshPickScene.h"

#include "DeskLayout.h"
#include "ErrorHandler.h"
#include "FaceColouredBuffer.h"
#include "GrobStandIn.h"
#include "Math/TransformOps.h"
#include "SceneStandIn.h"
#include "StandInLog.h"

namespace Mirevo::PickDeskTesting {

using namespace Varnoth;
using SceneTesting::StandIns::Created;
using SceneTesting::StandIns::Interface;
using SceneTesting::StandIns::Made;

namespace {

constexpr ULong kSceneGraphNode = 692383;

}  // namespace

CMeshPickScene::CMeshPickScene(IViewport* viewport, Render::IMaterialResource* material) : CPickScene(viewport) {
  m_buffer = PickingTesting::MakeFaceColouredBuffer(DeskTesting::TorusMesh(), material);
  m_node = Created<ISceneGraphNode>(kSceneGraphNode);
  m_node->SetTransform(DeskTesting::LocalTransform(DeskTesting::Part::Torus));
  // The buffer is the node's content before the object is given the node, so there is something
  // for it to replace.
  m_node->SetContent(Interface<Render::IRenderSystemClient>(m_buffer));
  viewport->GetSceneRoot()->AddChild(m_node);

  m_object = Created<IMesh2Sensitive>(kMeshSensitiveClass);
  if (m_object == nullptr) Raise("no mesh sensitivity made by its class id");
  m_object->SetMesh(m_buffer);
  m_object->SetNode(m_node);
  ApplyModes();
  // The callback captures this scene and reads the viewport's selection at each notification, so
  // the listener must be disconnected before the scene goes; Shutdown does that.
  m_log = Made<CNotificationLog>([this] { return SelectionLine(); });
  Interface<INotifyGenerator>(m_object)->ConnectObject(m_log);
  LogBox();
}

// Vertex mode first: it fills the points the edition modes are passed on to.
void CMeshPickScene::ApplyModes() {
  if (StandIn::Setting(kVertexSetting, 0) == 1) m_object->SetVertexMode(1);
  auto* modes = Interface<IEditionMode>(m_object);
  if (const long mode = StandIn::Setting(kEditionSetting, -1); mode >= 0) modes->SetEditionMode(EditionModeType(mode));
  if (const long mode = StandIn::Setting(kCoordRefSetting, -1); mode >= 0) {
    // Only mode 0 comes with the turned reference frame; a setting of 1, for example, passes the
    // identity.
    modes->SetCoordRefMode(EditionModeCoordRef(mode), mode == 0 ? ReferenceTransform() : Math::CTransformf::Identity());
  }
  if (const long mode = StandIn::Setting(kDirectionSetting, -1); mode >= 0) {
    modes->SetDirectionMode(EditionModeDirection(mode));
  }
  // Filled by GetCoordRefMode as a by-product; the log uses only the mode it returns.
  Math::CTransformf reference;
  StandIn::Log("mesh modes: vertex %ld edition %d direction %d coordinate reference %d",
               static_cast<long>(m_object->GetVertexMode()), static_cast<int>(modes->GetEditionMode()),
               static_cast<int>(modes->GetDirectionMode()), static_cast<int>(modes->GetCoordRefMode(reference)));
}

void CMeshPickScene::LogState(long frame) {
  LogPixelsWhenChanged(m_loggedCentre, "centre", {PixelOf(m_node->GetWorldTransform()->translation)}, frame);
  // The indices come from the desk's torus but are used on the buffer. They match because the
  // buffer's vertices were added in the order of the mesh's positions.
  const std::vector<std::uint32_t> watched = WatchedVertices();
  m_loggedVertices.resize(watched.size());
  for (std::size_t i = 0; i < watched.size(); ++i) {
    LogPixelsWhenChanged(m_loggedVertices[i], VertexName(watched[i]), {PixelOf(World(m_buffer->GetVertex(watched[i])))},
                         frame);
  }
  LogWhenChanged(m_loggedContent, "node holds " + ContentName());
}

void CMeshPickScene::OnKey(char key) {
  if (key != kDetachKey[0]) return;
  m_object->Detach();
  StandIn::Log("detached");
}

std::string CMeshPickScene::LabelOf(ISensitive* object) {
  return object != nullptr && object == Interface<ISensitive>(m_object) ? "mesh" : "unknown";
}

void CMeshPickScene::Shutdown() {
  // The object is told first, while m_log still names the listener to remove.
  Interface<INotifyGenerator>(m_object)->DisconnectObject(m_log);
  m_log = nullptr;
}

std::string CMeshPickScene::ContentName() {
  Render::IRenderSystemClient* content = m_node->GetContent();
  if (content == nullptr) return "nothing";
  // Both sides are taken as the same interface before comparing, since one object's interfaces may
  // have different addresses.
  if (content == Interface<Render::IRenderSystemClient>(m_buffer)) return "mesh";
  return content == Interface<Render::IRenderSystemClient>(m_object) ? "object" : "something else";
}

Math::CPoint3f CMeshPickScene::World(const Math::CPoint3f& local) {
  return Math::TransformPoint(*m_node->GetWorldTransform(), local);
}

// The two top corners nearest the eye of the box around the mesh, where it would be drawn.
void CMeshPickScene::LogBox() {
  const Math::CAABBox box = m_buffer->GetBoundingBox();
  const std::vector<CPixelPoint> corners{PixelOf(World({box.min.x, box.max.y, box.min.z})),
                                         PixelOf(World({box.max.x, box.max.y, box.min.z}))};
  // Runs once, from the constructor before any frame, so the line carries frame 0.
  StandIn::Log("%s", PixelsLine("box", corners, 0).c_str());
}

}  // namespace Mirevo::PickDeskTesting
